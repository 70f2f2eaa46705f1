#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "QtTestApplication.h"
#include "platform/Constants.h"
#include "platform/SystemPaths.h"
#include "qt/ApplicationWindows.h"
#include "qt/QtWindowSystem.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "WindowTest.h"

namespace keepgate::testing {
namespace {

// The protection test driven through the real widgets: the address under the directory, the button, the
// credential sheet, the busy bar and the status line under the tabs.
class ProtectionTestWidgetTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        systemPaths().mainConfig = temp / "httpd.conf";
        writeFile(temp / "httpd.conf", "Listen 127.0.0.1:" + std::to_string(server.port()) +
                                           "\nDocumentRoot " + temp / "site" + "\n");
        writeFile(temp / "site/private/index.html", "hello\n");
        DirectoryGroups::reset();
        DirectoryAccess::reset();
        windows = std::make_unique<qt::ApplicationWindows>(windowSystem.get());
        windows->main.directory.awakeFromNib();
        windows->main.directoryGroups.awakeFromNib();
        windows->main.directoryAccess.awakeFromNib();
        windows->main.editorTabs()->setCurrentIndex(qt::MainWindow::DirectoryTab);
        windows->main.show();
        settleEvents();
    }
    void TearDown() override {
        windows.reset();
        settleEvents();
        DirectoryGroups::reset();
        DirectoryAccess::reset();
        systemPaths() = SystemPaths{};
        WindowTest::TearDown();
    }

    template <typename Widget> static Widget* showing() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
    void chooseDirectory(const std::string& path) {
        windows->main.directoryEditor.chooseButton->click();
        settleEvents();
        auto* panel = showing<QFileDialog>();
        ASSERT_NE(panel, nullptr);
        panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(path));
        QMetaObject::invokeMethod(panel, "accept");
        settleEvents();
    }
    // Presses Test Protection and answers the credential sheet through its fields.
    void pressTest(const QString& username = {}, const QString& password = {}) {
        QAbstractButton* button = windows->main.directoryEditor.testProtectionButton->widget();
        ASSERT_TRUE(button->isEnabled());
        button->click();
        settleEvents();
        auto* sheet = showing<QDialog>();
        ASSERT_NE(sheet, nullptr) << "no credential sheet";
        auto* user = sheet->findChild<QLineEdit*>(QStringLiteral("credentialUsername"));
        auto* pass = sheet->findChild<QLineEdit*>(QStringLiteral("credentialPassword"));
        ASSERT_TRUE(user && pass);
        EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
        QTest::keyClicks(user, username);
        QTest::keyClicks(pass, password);
        sheet->findChild<QDialogButtonBox*>()->buttons().front()->click();
        settleEvents();
    }
    QString statusLine() const { return windows->main.statusBar()->currentMessage(); }
    // Waits for the background test to report; the window keeps handling events meanwhile.
    QString awaitStatus(const QString& start) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return statusLine().startsWith(start); }, 10000))
            << statusLine().toStdString();
        return statusLine();
    }

    TempDir temp;
    LoopbackHttpServer server;
    std::unique_ptr<qt::ApplicationWindows> windows;
};

TEST_F(ProtectionTestWidgetTest, TheStatusLineReportsTestsWithAndWithoutCredentialsAndAfterASave) {
    const std::string directory = temp / "site/private";
    const QString url = QString::fromStdString(server.url("/private/"));
    server.serveRaw("/private/",
                    "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Team\"\r\n\r\n");
    chooseDirectory(directory);
    auto& e = windows->main.directoryEditor;
    EXPECT_EQ(e.addressField->widget()->text(), url);
    EXPECT_FALSE(e.addressField->widget()->isReadOnly());

    pressTest();
    EXPECT_EQ(awaitStatus(QStringLiteral("Protected")),
              QStringLiteral("Protected: the server asks for a password (realm \"Team\")."));
    pressTest(QStringLiteral("alice"), QStringLiteral("typed secret"));
    EXPECT_EQ(
        awaitStatus(QStringLiteral("Protected: the server asks for a password (realm \"Team\"). alice")),
        QStringLiteral("Protected: the server asks for a password (realm \"Team\"). alice is refused (wrong "
                       "password, or not among the marked users and groups)."));
    EXPECT_NE(server.requests().back().find("Authorization: Basic YWxpY2U6dHlwZWQgc2VjcmV0"),
              std::string::npos);

    server.serveRaw("/private/", "HTTP/1.1 200 OK\r\n\r\n");
    e.denyAllOthersCB->widget()->click();
    e.saveProtectionButton->widget()->click();
    EXPECT_EQ(awaitStatus(QStringLiteral("Saved .htaccess in ") + QString::fromStdString(directory) +
                          QStringLiteral(". Not")),
              QStringLiteral("Saved .htaccess in ") + QString::fromStdString(directory) +
                  QStringLiteral(
                      ". Not protected: the server serves this folder to everyone. The server ignores "
                      ".htaccess here: no AllowOverride lets it take effect, and the server's default is "
                      "None."));
}

TEST_F(ProtectionTestWidgetTest, TheBusyBarShowsWhileTestingAndASecondClickCancels) {
    server.stall("/private/");
    chooseDirectory(temp / "site/private");
    auto& e = windows->main.directoryEditor;
    QProgressBar* busy = e.testProgress->widget();
    EXPECT_TRUE(busy->isHidden());
    pressTest();
    EXPECT_TRUE(busy->isVisible());
    EXPECT_TRUE(statusLine().startsWith(QStringLiteral("Testing ")));
    // The window stays responsive: the second click is handled while the request waits.
    e.testProtectionButton->widget()->click();
    settleEvents();
    EXPECT_TRUE(busy->isHidden());
    EXPECT_EQ(statusLine(), QStringLiteral("Test cancelled."));
    EXPECT_EQ(showing<QDialog>(), nullptr);
}

} // namespace
} // namespace keepgate::testing

namespace keepgate::testing {
namespace {

TEST_F(ProtectionTestWidgetTest, TheStatusAreaShowsEachVerdictWrappedSelectableAndUncutAtTheDefaultWidth) {
    auto& e = windows->main.directoryEditor;
    QLabel* verdict = e.verdictField->widget();
    QAbstractButton* testAgain = e.testAgainButton->widget();
    EXPECT_FALSE(testAgain->isEnabled()) << "nothing to test before a directory is chosen";
    chooseDirectory(temp / "site/private");
    EXPECT_TRUE(verdict->isVisible());
    EXPECT_TRUE(verdict->wordWrap());
    EXPECT_TRUE(verdict->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(verdict->text().startsWith(QStringLiteral("Not tested"))) << verdict->text().toStdString();

    const struct {
        const char* answer;
        const char* verdict;
    } cases[] = {
        {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Team\"\r\n\r\n", "Protected\n"},
        {"HTTP/1.1 200 OK\r\n\r\n", "Not protected\n"},
        {"HTTP/1.1 500 Internal Server Error\r\n\r\n", "Failing\n"},
        {"HTTP/1.1 404 Not Found\r\n\r\n", "Unreachable\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verdict);
        server.serveRaw("/private/", c.answer);
        testAgain->click();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return verdict->text().startsWith(QLatin1String(c.verdict)); }, 10000))
            << verdict->text().toStdString();
        EXPECT_TRUE(verdict->text().contains(QStringLiteral("\nTested ") +
                                             QString::fromStdString(server.url("/private/")) +
                                             QStringLiteral(" at ")))
            << verdict->text().toStdString();
        // Wrapped within the window: the label is no wider than its box, and tall enough for its text.
        settleEvents();
        EXPECT_LE(verdict->geometry().right(), verdict->parentWidget()->contentsRect().right());
        EXPECT_GE(verdict->height(), verdict->heightForWidth(verdict->width()));
        EXPECT_LE(windows->main.width(), 760 + 1) << "the status area must not widen the window";
    }

    // Another directory starts untested: the previous verdict is gone.
    chooseDirectory(temp / "site");
    EXPECT_TRUE(verdict->text().startsWith(QStringLiteral("Not tested"))) << verdict->text().toStdString();
    EXPECT_FALSE(verdict->text().contains(QStringLiteral("Tested ")));
}

} // namespace
} // namespace keepgate::testing
