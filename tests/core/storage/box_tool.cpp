// A second process for the box tests: holds a box or the store open, appends until killed, reads a value
// back through the real secret store, or plays a first start of the application (the nine
// encrypted boxes opened at once) racing another one.

#include "core/constants/dot_env.h"
#include "core/storage/box.h"
#include "core/storage/secure_box_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <vector>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace velmora;

namespace {

std::shared_ptr<const BoxCipher> cipherFromHex(const QString &hex)
{
    if (hex.isEmpty() || hex == QLatin1String("-"))
        return {};
    return std::make_shared<const BoxCipher>(QByteArray::fromHex(hex.toLatin1()));
}

const char *const startBoxes[] = {
    "search_history", "settings_box", "library_box", "playlists_box", "analytics_box",
    "feature_flags_box", "ad_links_box", "ad_manager_box", "subtitle_style_box",
};

// The nine boxes opened at once under the box key named keyName, as start-up does.
QCoro::Task<std::vector<BoxPtr>> openStartBoxes(QString keyName)
{
    DotEnv::loadFromText(QStringLiteral("BOX_KEY_NAME=") + keyName);
    std::vector<QCoro::Task<BoxPtr>> openings;
    const QStringList names = [] {
        QStringList out;
        for (const char *name : startBoxes)
            out << QString::fromLatin1(name);
        return out;
    }();
    for (const QString &name : names)
        openings.push_back(SecureBoxService::openEncryptedBox(name));
    std::vector<BoxPtr> boxes;
    std::exception_ptr failure;
    for (auto &opening : openings) {
        try {
            boxes.push_back(co_await std::move(opening));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return boxes;
}

void say(const QByteArray &line)
{
    // Unbuffered: the parent may kill this process right after a line.
    const QByteArray out = line + '\n';
    if (::write(STDOUT_FILENO, out.constData(), size_t(out.size())) < 0)
        std::_Exit(3);
}

QCoro::Task<int> run(QStringList args)
{
    const QString mode = args.value(1);
    BoxStore::init(args.value(2));
    const QString name = args.value(3);
    if (mode == QLatin1String("hold")) {
        QCoro::Task<BoxPtr> opening = BoxStore::openBox(name, cipherFromHex(args.value(4)));
        BoxPtr box = co_await std::move(opening);
        say("open");
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
        co_await box->close();
        co_return 0;
    }
    if (mode == QLatin1String("hold-store")) {
        BoxStore::lockStore();
        say("open");
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
        co_return 0;
    }
    if (mode == QLatin1String("append")) {
        // Keys cycle through a ring so that compaction runs often while we may be killed.
        QCoro::Task<BoxPtr> opening = BoxStore::openBox(name, cipherFromHex(args.value(4)));
        BoxPtr box = co_await std::move(opening);
        const int ring = args.value(5).toInt();
        qint64 i = box->length() == 0 ? 0 : 0;
        for (const BoxValue &v : box->values())
            i = std::max(i, v.value(QStringLiteral("i")).toInt() + 1);
        for (;; ++i) {
            BoxMap value{{"i", i}, {"text", QString(int(i % 97) + 1, QChar(u'a' + int(i % 26)))}};
            QCoro::Task<> writing = box->put(BoxKey(quint32(i % ring)), BoxValue(value));
            co_await std::move(writing);
            say(QByteArray::number(i));
        }
    }
    if (mode == QLatin1String("keyring-read")) {
        QCoro::Task<BoxPtr> opening = SecureBoxService::openEncryptedBox(name);
        BoxPtr box = co_await std::move(opening);
        say(box->get(args.value(4)).toString().toUtf8());
        co_await box->close();
        co_return 0;
    }
    if (mode == QLatin1String("first-start")) {
        // Ready, then off on a line from the parent, so that two of us start together.
        say("ready");
        char c = 0;
        while (c != '\n' && ::read(STDIN_FILENO, &c, 1) > 0) {
        }
        QCoro::Task<std::vector<BoxPtr>> opening = openStartBoxes(name);
        const std::vector<BoxPtr> boxes = co_await std::move(opening);
        const QByteArray owner = QByteArray::number(qint64(::getpid()));
        for (const BoxPtr &box : boxes) {
            QCoro::Task<> writing = box->put(QStringLiteral("owner"), QString::fromLatin1(owner));
            co_await std::move(writing);
        }
        say("open " + owner);
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
        co_return 0;
    }
    if (mode == QLatin1String("read-start")) {
        QCoro::Task<std::vector<BoxPtr>> opening = openStartBoxes(name);
        QByteArrayList owners;
        for (const BoxPtr &box : co_await std::move(opening))
            owners << box->get(QStringLiteral("owner")).toString().toUtf8();
        say(owners.join(' '));
        co_return 0;
    }
    std::fprintf(stderr, "unknown mode\n");
    co_return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int code = 1;
    auto task = [&]() -> QCoro::Task<> {
        try {
            code = co_await run(app.arguments());
        } catch (const std::exception &e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            code = 1;
        }
        QCoreApplication::exit(code);
    };
    QTimer::singleShot(0, &app, [&] { task(); });
    app.exec();
    return code;
}
