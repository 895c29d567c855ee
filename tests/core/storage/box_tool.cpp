// A second process for the box tests: holds a box open, appends until killed, or reads a
// value back through the real secret store.

#include "core/storage/box.h"
#include "core/storage/secure_box_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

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
