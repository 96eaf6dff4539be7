#include "update/installer_trust.h"

#include <QPointer>
#include <QtGlobal>

#include "run/ui_post.h"
#include "run/workers.h"
#include "update/messages.h"
#include "update/transport.h"

#ifdef Q_OS_WIN
#include "update/code_signature.h"
#else
#include "update/detached_signature.h"
#endif

namespace vok::update {

namespace {

using Verdict = std::optional<QString>;

QString refusal(const QString& reason) {
    return reason + messages::NOT_STARTED;
}

// Runs `check` on a worker; `done` gets its verdict on the interface thread.
void check_on_worker(QObject* context, std::function<Verdict()> check, Trusted done) {
    const QPointer<QObject> target(context);
    auto report = [target, done](Verdict verdict) {
        run::post_to_ui(target, [done, verdict] { done(verdict); });
    };
    if (!run::workers::start([check, report] { report(check()); }))
        report(refusal(messages::CANNOT_CHECK));
}

}  // namespace

#ifdef Q_OS_WIN

std::optional<QString> trust_unavailable(const UpdateSettings&) {
    return std::nullopt;
}

void check_installer(const QString& file, const QUrl&, const UpdateSettings&, Transport&,
                     QObject* context, Trusted done) {
    check_on_worker(
        context,
        [file]() -> Verdict {
            if (auto reason = verify_code_signature(file)) return refusal(*reason);
            return std::nullopt;
        },
        std::move(done));
}

#else

std::optional<QString> trust_unavailable(const UpdateSettings& settings) {
    if (settings.public_key.trimmed().isEmpty()) return messages::NO_KEY;
    if (!read_public_key(settings.public_key)) return messages::BAD_KEY;
    return std::nullopt;
}

void check_installer(const QString& file, const QUrl& address, const UpdateSettings& settings,
                     Transport& transport, QObject* context, Trusted done) {
    const std::optional<PublicKey> key = read_public_key(settings.public_key);
    if (!key) {
        const QString why = trust_unavailable(settings).value_or(messages::BAD_KEY);
        run::post_to_ui(context, [done, why] { done(why); });
        return;
    }
    transport.fetch(signature_address(address), Purpose::download, MOST_SIGNATURE_BYTES, context,
                    [file, key = *key, context, done](std::variant<QByteArray, QString> fetched) {
                        if (auto* error = std::get_if<QString>(&fetched))
                            return done(refusal(messages::NO_SIGNATURE.arg(*error)));
                        check_on_worker(
                            context,
                            [file, key, signature = std::get<QByteArray>(fetched)]() -> Verdict {
                                if (auto reason = verify_detached_signature(file, signature, key))
                                    return refusal(*reason);
                                return std::nullopt;
                            },
                            done);
                    });
}

#endif

}  // namespace vok::update
