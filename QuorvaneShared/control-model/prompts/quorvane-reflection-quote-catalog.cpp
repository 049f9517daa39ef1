#include "quorvane-reflection-quote-catalog.h"

#include "foundation/json-coding.h"

#include <QFile>

using namespace Qt::StringLiterals;

// The resource is compiled into the static shared library; a consumer only sees it once it is registered, and
// Q_INIT_RESOURCE must be expanded outside any namespace.
static void registerReflectionQuotesResource()
{
    Q_INIT_RESOURCE(reflection_quotes);
}

namespace quorvane::QuorvaneReflectionQuoteCatalog {

QString resourcePath()
{
    return u":/reflection-quotes.json"_s;
}

const QList<QuorvaneReflectionPrompt> &prompts()
{
    static const QList<QuorvaneReflectionPrompt> shipped = [] {
        registerReflectionQuotesResource();
        return loadPrompts(resourcePath());
    }();
    return shipped;
}

QList<QuorvaneReflectionPrompt> loadPrompts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    try {
        return decodeValue<QList<QuorvaneReflectionPrompt>>(
            parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))));
    } catch (const DecodingError &) {
        // The catalog is shipped with the app, so a broken one is a build fault, not user data; the prompt step
        // still works without a prompt.
        return {};
    }
}

std::optional<QuorvaneReflectionPrompt> prompt(QStringView key)
{
    return prompt(key, prompts());
}

std::optional<QuorvaneReflectionPrompt> prompt(QStringView key, const QList<QuorvaneReflectionPrompt> &prompts)
{
    if (prompts.isEmpty())
        return std::nullopt;
    return prompts.at(index(key, prompts.size()));
}

qsizetype index(QStringView key, qsizetype count)
{
    if (count <= 0)
        return 0;
    return static_cast<qsizetype>(djb2(key) % static_cast<quint64>(count));
}

quint64 djb2(QStringView text)
{
    quint64 hash = 5381;
    for (const char byte : text.toUtf8())
        hash = hash * 33 + static_cast<unsigned char>(byte);
    return hash;
}

} // namespace quorvane::QuorvaneReflectionQuoteCatalog
