// Until the main window exists, the program initialises the parameter model and exits.
#include "model/InitData.h"

int main() {
  InitData();
  return 0;
}
