// Program entry of the desktop host.
#include "vorlane/desktop/shell.hpp"

int main() { return vorlane::desktop::runApplication(); }
