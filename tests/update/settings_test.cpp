// The settings: built in, and overridden by environment variables of the same names.
#include <QTest>
#include <optional>

#include "qt_suite.h"
#include "update/settings.h"

namespace {

// Sets or removes an environment variable while it lives, then puts the old value back.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, std::optional<QByteArray> value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (had_) {
            qputenv(name_, previous_);
        } else {
            qunsetenv(name_);
        }
    }

  private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

}  // namespace

class Settings : public QObject {
    Q_OBJECT
  private slots:
    void builtIn();
    void environmentWins_data();
    void environmentWins();
};

void Settings::builtIn() {
    EnvironmentVariable url("VOK_UPDATE_URL", std::nullopt);
    EnvironmentVariable key("VOK_UPDATE_PUBKEY", std::nullopt);
    const auto settings = vok::update::settings_from_environment();
    QCOMPARE(settings.update_url, QString(VOK_BUILT_IN_UPDATE_URL));
    QCOMPARE(settings.public_key, QString(VOK_BUILT_IN_UPDATE_PUBKEY));
}

void Settings::environmentWins_data() {
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("read_url");
    QTest::addColumn<QString>("read_key");
    QTest::newRow("both") << QByteArray("https://mirror.example/vok/version.json")
                          << QByteArray(
                                 "MCowBQYDK2VwAyEAGb9ECWmEzf6FQbrBZ9w7lshQhqowtrbLDFw4rXAxZuE=")
                          << "https://mirror.example/vok/version.json"
                          << "MCowBQYDK2VwAyEAGb9ECWmEzf6FQbrBZ9w7lshQhqowtrbLDFw4rXAxZuE=";
    QTest::newRow("set empty: none") << QByteArray("") << QByteArray("") << ""
                                     << "";
    QTest::newRow("blanks around")
        << QByteArray(" https://a/version.json\n") << QByteArray(" k= ") << "https://a/version.json"
        << "k=";
}

void Settings::environmentWins() {
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, key);
    QFETCH(QString, read_url);
    QFETCH(QString, read_key);
    EnvironmentVariable url_variable("VOK_UPDATE_URL", url);
    EnvironmentVariable key_variable("VOK_UPDATE_PUBKEY", key);
    const auto settings = vok::update::settings_from_environment();
    QCOMPARE(settings.update_url, read_url);
    QCOMPARE(settings.public_key, read_key);
}

VOK_QT_TEST(Settings)
#include "settings_test.moc"
