// Program entry of the desktop host.
#include "vorlane/desktop/shell.hpp"

int main(int argc, char** argv) { return vorlane::desktop::runApplication(argc, argv); }
