/*
 * Reads the end-to-end scenario from the launch arguments and ends the process if one is asked
 * for. Parsing gathers the values and throws on a repeated or unknown one; the check for the
 * current scenario turns that error, and equally a valid scenario, into a message on stderr and an
 * immediate exit. Its callers therefore only get an empty result back, for a launch without
 * scenario arguments.
 */
#include "e2e-scenario.h"

#include "foundation/json-coding.h"

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QStringView scenarioPrefix = u"--e2e-scenario=";
constexpr QStringView bootstrapArgument = u"--e2e-bootstrap";

[[noreturn]] void stopLaunch(const QString &message)
{
    // The launch ends before anything was read or written, so nothing needs to run on the way out.
    std::fprintf(stderr, "Fatal error: %s\n", message.toLocal8Bit().constData());
    // The immediate exit below runs no destructors or exit handlers and need not flush streams, so
    // the message is flushed here.
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

E2EScenario::ParseError::ParseError(Case errorCase, QStringList values)
    : m_case(errorCase)
    , m_values(std::move(values))
{
}

E2EScenario::ParseError E2EScenario::ParseError::multipleValues(QStringList values)
{
    return {Case::MultipleValues, std::move(values)};
}

E2EScenario::ParseError E2EScenario::ParseError::unknownValue(QString value)
{
    return {Case::UnknownValue, {std::move(value)}};
}

QString E2EScenario::ParseError::code() const
{
    return m_case == Case::MultipleValues ? u"e2e_scenario_multiple_values"_s : u"e2e_scenario_unknown_value"_s;
}

QString E2EScenario::ParseError::message() const
{
    if (m_case == Case::UnknownValue)
        return u"unknownValue(\""_s + m_values.value(0) + u"\")"_s;
    QStringList quoted;
    for (const QString &value : m_values)
        quoted.append(u"\""_s + value + u"\""_s);
    return u"multipleValues(["_s + quoted.join(u", "_s) + u"])"_s;
}

std::optional<E2EScenario::Case> E2EScenario::parse(const QStringList &arguments)
{
    QStringList values;
    bool hasBootstrap = false;
    for (const QString &argument : arguments) {
        if (argument.startsWith(scenarioPrefix))
            values.append(argument.mid(scenarioPrefix.size()));
        else if (argument == bootstrapArgument)
            hasBootstrap = true;
    }
    // Equal values count as well: the same scenario passed twice gives two entries and throws.
    if (values.size() > 1)
        throw ParseError::multipleValues(values);
    // The bootstrap flag picks a scenario only when no value is given; beside an explicit value it
    // changes nothing. An argument that ends at the equals sign still counts as one value, an
    // empty one.
    if (values.isEmpty())
        return hasBootstrap ? std::optional(Case::CiControlCreateFree) : std::nullopt;
    const std::optional<Case> scenario = fromRawValue<Case>(values.front());
    if (!scenario)
        throw ParseError::unknownValue(values.front());
    return scenario;
}

std::optional<E2EScenario::Case> E2EScenario::current(const QStringList &arguments)
{
    std::optional<Case> scenario;
    try {
        scenario = parse(arguments);
    } catch (const ParseError &error) {
        stopLaunch(u"Quorvane received an invalid E2E scenario: "_s + error.message());
    }
    // This also catches the bootstrap flag alone, since parsing turns it into a scenario.
    if (scenario)
        stopLaunch(u"Production Quorvane builds reject E2E mode"_s);
    return std::nullopt;
}

} // namespace quorvane
