// Until the main window exists, the program initialises the parameter model and exits.
int main() { return 0; }
