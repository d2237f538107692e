// The start's shape with none of the program's own work, a second reference
// beside the floor: the program's libraries, then the windows the start shows
// before its chart, empty: a splash, a progress window that shows a few lines
// and closes, a maximised main window with menus and a button bar, a tool
// window shown once the main window is up, and at the next turn of the event
// loop a maximised chart window inside it that paints the chart as the floor
// does. Prints "painted" once that frame is on the screen, and ends.
// Usage: start_shape <chart.kap> <latitude> <longitude>
#include "FloorChart.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NoaaMap chart;
    double latitude = 0, longitude = 0;
    if (!LoadFloorChart(argc, argv, "start_shape", chart, latitude, longitude))
        return 2;

    auto splash = std::make_unique<QDialog>(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint
                                                         | Qt::WindowStaysOnTopHint);
    auto* splashLayout = new QVBoxLayout(splash.get());
    splashLayout->addWidget(new QLabel(QStringLiteral("start shape")));
    splashLayout->addWidget(new QLabel(QStringLiteral("versão")));
    splash->show();
    splash->repaint();
    {
        QDialog progress;
        progress.setWindowTitle(QStringLiteral("S57"));
        auto* lines = new QPlainTextEdit;
        (new QVBoxLayout(&progress))->addWidget(lines);
        progress.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < 5; ++i) {
            lines->appendPlainText(QStringLiteral("linha %1").arg(i));
            progress.repaint();
        }
    }
    splash.reset();

    QMainWindow window;
    for (int m = 0; m < 5; ++m) {
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(m));
        for (int a = 0; a < 12; ++a)
            menu->addAction(QStringLiteral("Ação %1").arg(a));
    }
    QToolBar* bar = window.addToolBar(QStringLiteral("botões"));
    for (int a = 0; a < 16; ++a)
        bar->addAction(QStringLiteral("B%1").arg(a));
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    window.showMaximized();
    QWidget tool(&window, Qt::Tool);
    tool.resize(176, 240);
    QTimer::singleShot(0, &window, [&] {
        tool.show();
        QTimer::singleShot(0, &window, [&] {
            QMdiSubWindow* sub = area->addSubWindow(new FloorChart(chart, latitude, longitude));
            sub->showMaximized();
        });
    });
    return app.exec();
}
