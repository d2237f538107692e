#include "shell/ui/TSplashDlg.h"

#include "geo/Utilities.h"
#include "shell/MachineReport.h"

#include <QFile>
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
    // compiled in: the picture cannot go missing from the current folder. Read
    // as the bitmap it is: the toolkit's image readers, whose plug-ins are
    // looked up on their first use, took ten times as long at the start.
    QFile picture(QStringLiteral(":/splash.bmp"));
    if (picture.open(QIODevice::ReadOnly)) {
        const Utilities utilities;
        Image1->setPixmap(QPixmap::fromImage(utilities.DibToBitmap(utilities.ReadDib(picture), nullptr)));
    }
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
