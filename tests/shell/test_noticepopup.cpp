#include "shell/ui/NoticePopup.h"
#include "shell/ui/WindowRegistry.h"

#include <QtTest>

class TestNoticePopup : public QObject {
    Q_OBJECT

private slots:
    // A body naming every failure is shown whole in the box, in a smaller type when it
    // must be; a short one keeps the popup's type.
    void bodyFitsItsBox_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("short") << QStringLiteral(
                                      "修复操作已成功结束！您现在可以正常使用Orvalin了！")
                               << false;
        QTest::newRow("every failure named")
            << QStringLiteral("以下组件未能修复：“Halv”过滤引擎、“Pellam”狙击组件、自启动组件。"
                              "以下映像劫持项未能清除：halvengine.exe、Pellam.exe、tslrun.exe。"
                              "请检查网络连接和注册表权限后再次运行系统修复。")
            << true;
    }
    void bodyFitsItsBox() {
        QFETCH(QString, body);
        QFETCH(bool, smaller);
        NoticePopup& popup = WindowRegistry::get<NoticePopup>();
        popup.setTexts(QString(), QStringLiteral("修复操作完成！"), body);
        const QLabel* label = popup.bodyLabel;
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        QCOMPARE(label->font().pointSizeF() < popup.font().pointSizeF(), smaller);
        WindowRegistry::unload<NoticePopup>();
    }
};

QTEST_MAIN(TestNoticePopup)
#include "test_noticepopup.moc"
