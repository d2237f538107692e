#include "shell/ui/TSplashDlg.h"

#include "shell/MachineReport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPixmap>
#include <QTimer>

TSplashDlg::TSplashDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SplashDlg"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(344, 209);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 344, 209);
    Image1->setAlignment(Qt::AlignCenter);
    // compiled in: the picture cannot go missing from the current folder
    Image1->setPixmap(QPixmap(QStringLiteral(":/splash.bmp")));
    Label1 = new QLabel(QString::fromLatin1(kBuildText), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = Label1->font();
    font.setBold(true);
    font.setPixelSize(13);
    Label1->setFont(font);
    Label1->move(96, 184);
    Label1->adjustSize();
    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, Timer1, &QTimer::stop);
    Timer1->start();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
