// The yardsticks for start-up and memory, started the same way the program is:
//   bare-qt-window [TITLE]               a bare Qt Widgets window with a title and nothing else
//   bare-qt-window --login [TITLE]       a Qt window with the login window's Chinese texts, a
//                                        password field and a push button, in the program's fonts
//   bare-qt-window --main [TITLE]        a Qt window with the main window's Chinese texts (two
//                                        menus, three captions, the status line) and three push
//                                        buttons of the large buttons' size, in the program's fonts
// (default titles: bare-qt-window, login-qt-window, main-qt-window)
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The program's fonts: the designed Latin face where the system has its files, then faces with
// the Chinese glyphs.
void useProgramFonts(QApplication& app) {
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") +
                                          QLatin1String(file));
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(12);
    app.setFont(font);
}

void addLoginTexts(QWidget& window) {
    auto* prompt = new QLabel(
        QStringLiteral("请输入您的密码：（请注意需要将配置密码时插入的U盘保持联通状态）"), &window);
    prompt->setGeometry(10, 6, 292, 36);
    prompt->setWordWrap(true);
    auto* password = new QLineEdit(&window);
    password->setGeometry(10, 52, 200, 26);
    password->setEchoMode(QLineEdit::Password);
    auto* button = new QPushButton(QStringLiteral("登 录"), &window);
    button->setGeometry(220, 50, 82, 30);
    window.setFixedSize(312, 96);
}

void addMainTexts(QWidget& window) {
    auto* menuBar = new QMenuBar(&window);
    QMenu* settings = menuBar->addMenu(QStringLiteral("系统设置"));
    for (const char* text : {"密码设置", "系统修复", "查看拦截记录", "卸载"})
        settings->addAction(QString::fromUtf8(text));
    QMenu* help = menuBar->addMenu(QStringLiteral("帮助"));
    for (const char* text : {"公告", "升级", "建议&&投诉", "关于"})
        help->addAction(QString::fromUtf8(text));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    auto* client = new QWidget(&window);
    client->setFixedSize(484, 269);
    layout->addWidget(client);
    const int xs[] = {20, 175, 330};
    const char* captions[] = {"不良信息防护", "词库管理", "Ardel升级"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(client);
        button->setGeometry(xs[i], 73, 134, 145);
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), client);
        caption->setGeometry(xs[i], 220, 134, 20);
        caption->setAlignment(Qt::AlignCenter);
        QFont bold = caption->font();
        bold.setPixelSize(13);
        bold.setBold(true);
        caption->setFont(bold);
    }
    auto* status = new QLabel(QStringLiteral("2026-12-12 08:00:05 过滤引擎运行中。"), client);
    status->setGeometry(28, 247, 448, 20);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    QString title = QStringLiteral("bare-qt-window");
    int arg = 1;
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--login") || mode == QLatin1String("--main")) {
        useProgramFonts(app);
        if (mode == QLatin1String("--login")) {
            addLoginTexts(window);
            title = QStringLiteral("login-qt-window");
        } else {
            addMainTexts(window);
            title = QStringLiteral("main-qt-window");
        }
        ++arg;
    } else {
        window.resize(312, 96);
    }
    if (argc > arg)
        title = QString::fromLocal8Bit(argv[arg]);
    window.setWindowTitle(title);
    window.show();
    return app.exec();
}
