// VELMORA's entry point. The main window is not built yet: the program only
// prepares its folder and log, says so, and ends.
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::fprintf(stderr, "VELMORA: the main window is not built yet.\n");
    return 0;
}
