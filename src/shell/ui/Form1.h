#pragma once

#include "shell/ui/BigButton.h"
#include "shell/ui/Form.h"
#include "shell/ui/Skin.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>

// The hidden page request of the main window: a GET of the web host's page that runs off
// the user-interface thread; its answer is not shown anywhere.
class Form1PageRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Navigate(const QString& address);
    const QString& LocationURL() const { return m_address; }

private:
    QString m_address;
};

// The banner picture; a click on it is reported.
class Form1Banner : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The windows the main window leads to. They live in subsystems built on the shell, so the
// program's wiring tells the main window how to open each one (see setOpener).
enum class Form1Target { Protection, Keywords, Update, PasswordSetting, History, Notice, About };

// The main window: the hub with its banner, three large buttons, two menus and a status line.
class Form1 : public Form {
    Q_OBJECT
public:
    Form1();

    static QString caption() { return QStringLiteral("Orvalin"); }

    // Registers how a target window is shown. Without an opener the command leaves the main
    // window open and shows nothing.
    static void setOpener(Form1Target target, std::function<void()> opener);
    static bool hasOpener(Form1Target target);
    // The component repair, run while the main window stays open.
    static void setRepairRunner(std::function<void()> runner);

    QWidget* clientArea;
    QMenuBar* menuBar;
    QMenu* cmdSystemSettings;
    QAction* cmdPWSetting;
    QAction* cmdRepair;
    QAction* line;
    QAction* cmdViewHistory;
    QAction* lines2;
    QAction* cmdU;
    QMenu* cmdHelp;
    QAction* cmdNotice;
    QAction* cmdUpdate;
    QAction* candc;
    QAction* fgx;
    QAction* cmdAbout;

    Form1Banner* Picture2;
    BigButton* mxbutton1;
    BigButton* mxbutton2;
    BigButton* mxbutton3;
    SkinLabel* SkinLabel1;
    SkinLabel* SkinLabel2;
    SkinLabel* SkinLabel3;
    SkinLabel* SkinLabel4;
    QLabel* Picture1;
    Form1PageRequest* WebBrowser1;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;
    QLabel* Image5;
    QLineEdit* txtOutPutKW;
    QTimer* Timer1;
    QTimer* Timer2;
    Skin Skin1;

    void Form_Load() override;
    void Form_Unload() override;

public slots:
    void Timer1_Timer();
    void Timer2_Timer();
    void Picture2_Click();
    void mxbutton1_Click();
    void mxbutton2_Click();
    void mxbutton3_Click();
    void cmdPWSetting_Click();
    void cmdRepair_Click();
    void cmdViewHistory_Click();
    void cmdU_Click();
    void cmdNotice_Click();
    void cmdUpdate_Click();
    void candc_Click();
    void cmdAbout_Click();

private:
    void setMenuPictures();
    void showStatusLine();
    bool showBannerPicture(const QString& relativeName);
    void openInsteadOfMain(Form1Target target);
    // The command of a window that this build cannot open yet: the main window stays as it is.
    void windowNotAvailable(Form1Target target);
};
