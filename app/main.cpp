// Until the main window exists, the program initialises the parameter model, creates the
// parameter set as the document will, and exits.
#include "model/InitData.h"
#include "model/KTVData.h"

int main() {
  InitData();
  CKTV_Data data;
  return 0;
}
