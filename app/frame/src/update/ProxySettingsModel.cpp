/*
 * Edits the proxy settings, starting from the global proxy values that Form_Load copies into the
 * editable fields. When the proxy is on, OK checks the port and the server and writes every field
 * back to the globals only if both pass. A failure returns false with the name of the offending
 * control and shows a critical message.
 */
#include "frame/update/ProxySettingsModel.h"

#include "appdata/InternetSettings.h"
#include "frame/LanguageTable.h"
#include "frame/MessageBox.h"

namespace frame {
namespace {

constexpr int32_t kProgramNameRow = 1;     // "Tarnwick"
constexpr int32_t kInvalidValueRow = 207;  // "Invalid value."
constexpr int32_t kInvalidPortRow = 215;   // "Invalid value. The port must be a whole number from %1 to %2."
// Character code of Backspace, so the user can still delete digits in the port box.
constexpr int32_t kBackspace = 8;
constexpr int32_t kLowestPort = 1;
constexpr int32_t kHighestPort = 65535;

void refuse(const QString& text) {
    showMessage(text, ui::MB_ICONCRITICAL, GetLangString(kProgramNameRow));
}

}  // namespace

void ProxySettingsModel::Form_Load() {
    useProxy = tarnwick::gProxyUsed;
    server = QString::fromStdString(tarnwick::gProxyServer);
    port = QString::number(tarnwick::gProxyPort);
    userName = QString::fromStdString(tarnwick::gProxyUserName);
    password = QString::fromStdString(tarnwick::gProxyPassword);
}

bool ProxySettingsModel::acceptsPortKey(QChar key) {
    return key.unicode() == kBackspace || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

std::optional<std::int32_t> ProxySettingsModel::validPort(const QString& text) {
    const QString digits = text.trimmed();
    // At most five digits, which keeps toInt in range before the bounds check. For example, " 8080
    // " gives 8080, while "0" and "70000" give nullopt.
    if (digits.isEmpty() || digits.size() > 5) {
        return std::nullopt;
    }
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    const int32_t value = digits.toInt();
    if (value < kLowestPort || value > kHighestPort) {
        return std::nullopt;
    }
    return value;
}

ProxySettingsModel::OkResult ProxySettingsModel::cmdOK_Click() {
    // With the proxy off, only the flag changes, and the stored server, port and credentials are
    // kept.
    if (!useProxy) {
        tarnwick::gProxyUsed = false;
        return {true, {}};
    }
    const std::optional<std::int32_t> number = validPort(port);
    // The port is checked before the server, so when both are wrong the port message comes first.
    if (!number) {
        // The user learns which field is wrong and what it takes.
        refuse(GetLangMessage(kInvalidPortRow).arg(kLowestPort).arg(kHighestPort));
        return {false, QStringLiteral("txtPort")};
    }
    if (server.trimmed().isEmpty()) {
        refuse(GetLangString(kInvalidValueRow));
        return {false, QStringLiteral("txtServer")};
    }
    // All globals are written together, only after both checks pass.
    tarnwick::gProxyUsed = true;
    tarnwick::gProxyPort = *number;
    tarnwick::gProxyServer = server.toStdString();
    tarnwick::gProxyUserName = userName.toStdString();
    tarnwick::gProxyPassword = password.toStdString();
    return {true, {}};
}

}  // namespace frame
