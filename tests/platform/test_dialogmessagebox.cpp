/*
 * Shows a real message box through platform::msgBox and checks what it displays, once with a
 * technical detail and once without. The dialog implementation from dialogMessageBoxes is
 * installed into a ScopedEnvironment, so only this test uses it. A zero-delay timer then finds the
 * visible QMessageBox, records its text and detailedText, and accepts it.
 */
#include "platform/Environment.h"
#include "platform/MessageBox.h"
#include "platform/ui/DialogMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// The real dialog behind the message-box facade: the text a person reads first, and the
// technical detail only behind the box's details button.
class TestDialogMessageBox : public QObject {
    Q_OBJECT

private slots:
    void detailGoesBehindTheDetailsButton_data() {
        QTest::addColumn<QString>("detail");
        QTest::newRow("with detail") << QStringLiteral("Failed to connect to 127.0.0.1 port 1");
        QTest::newRow("without detail") << QString();
    }
    void detailGoesBehindTheDetailsButton() {
        QFETCH(QString, detail);
        platform::ScopedEnvironment environment;
        environment->dialogBoxes = platform::dialogMessageBoxes();
        QString text, shownDetail;
        bool found = false;
        // msgBox waits until its box is closed, so this timer runs inside the box's own event
        // loop. Accepting the box here is what lets msgBox return to the checks below.
        QTimer::singleShot(0, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    found = true;
                    text = box->text();
                    shownDetail = box->detailedText();
                    box->accept();
                }
        });
        platform::msgBox(QStringLiteral("无法连接邮件服务器。"), QStringLiteral("关键词上报失败"),
                         platform::MsgIcon::Exclamation, platform::MsgButtons::Ok, detail);
        QVERIFY(found);
        QCOMPARE(text, QStringLiteral("无法连接邮件服务器。"));
        // In the row without detail, the detail text must stay empty as well.
        QCOMPARE(shownDetail, detail);
    }
};

QTEST_MAIN(TestDialogMessageBox)
#include "test_dialogmessagebox.moc"
