/*
 * Checks the wording portOpenReason gives for a port that failed to open. A row of reason_data
 * names a failure, phrases the text must hold and phrases it must not; reason builds the failure
 * from the row and searches the text. The forbidden phrases matter as much as the wanted ones,
 * since advice for one cause misleads under another.
 */
#include "updater/link/port_open_error.h"

#include <QTest>

using namespace ser48260;
using Kind = PortOpenFailure::Kind;

class TestPortOpenError : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reason_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("memberSinceLogin");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("neverSays");

        QTest::newRow("not in dialout") << int(Kind::PermissionDenied) << "dialout" << false
                                        << QStringList{"permission denied", "\"dialout\"",
                                                       "sudo usermod -aG dialout $USER", "log in again"}
                                        << QStringList{"busy"};
        // A second group name shows that the text takes it from the failure: a fixed dialout would
        // fail here.
        QTest::newRow("another group is named as it is")
            << int(Kind::PermissionDenied) << "uucp" << false
            << QStringList{"\"uucp\"", "sudo usermod -aG uucp $USER"} << QStringList{"dialout"};
        // The user is in the group already but the session is older than that, so a new login
        // helps and usermod must not appear.
        QTest::newRow("added, not logged in again")
            << int(Kind::PermissionDenied) << "dialout" << true
            << QStringList{"permission denied", "\"dialout\"", "Log out and log in again"}
            << QStringList{"usermod"};
        QTest::newRow("root's group: no usermod advice")
            << int(Kind::PermissionDenied) << "root" << false
            << QStringList{"permission denied", "administrator"} << QStringList{"usermod"};
        // The forbidden pair of quotes catches an empty group name put into the sentence.
        QTest::newRow("group unknown")
            << int(Kind::PermissionDenied) << "" << false << QStringList{"permission denied", "administrator"}
            << QStringList{"usermod", "\"\""};
        QTest::newRow("busy") << int(Kind::Busy) << "dialout" << false
                              << QStringList{"busy", "another program"}
                              << QStringList{"usermod", "permission"};
        QTest::newRow("missing") << int(Kind::NotFound) << "" << false << QStringList{"no such device"}
                                 << QStringList{"usermod"};
        QTest::newRow("other: the system's words")
            << int(Kind::Other) << "dialout" << false << QStringList{"Input/output error"}
            << QStringList{"usermod"};
    }

    void reason() {
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(bool, memberSinceLogin);
        QFETCH(QStringList, says);
        QFETCH(QStringList, neverSays);
        PortOpenFailure f;
        f.kind = Kind(kind);
        f.group = group;
        f.memberSinceLogin = memberSinceLogin;
        // Every row gets this text, but only the Other row looks for it.
        f.systemText = QStringLiteral("Input/output error");
        const QString text = portOpenReason(f);
        // The search is case-sensitive, so a row must spell a phrase as the text does, such as
        // "Log out" with its capital.
        for (const QString &s : says)
            QVERIFY2(text.contains(s), qPrintable(text + " lacks " + s));
        for (const QString &s : neverSays)
            QVERIFY2(!text.contains(s), qPrintable(text + " has " + s));
    }
};

QTEST_GUILESS_MAIN(TestPortOpenError)
#include "tst_port_open_error.moc"
