#pragma once

#include <QString>

namespace orvanta {

// The database server's error codes the program acts on.
class SqlState {
public:
    static inline const QString kSerializationFailure = QStringLiteral("40001");
    static inline const QString kDeadlock = QStringLiteral("40P01");
    static inline const QString kQueryCanceled = QStringLiteral("57014");
    // Reported for a connection lost before the server could say why.
    static inline const QString kConnectionFailure = QStringLiteral("08006");

    // A transaction that failed only because another ran at the same time, and
    // succeeds when run again from the start.
    static bool isRetryable(const QString& state) {
        return state == kSerializationFailure || state == kDeadlock;
    }
    // The connection to the server is gone: lost (class 08), or ended by the
    // server shutting down or its administrator (57P01–57P03).
    static bool isConnectionLoss(const QString& state) {
        return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
               state == QLatin1String("57P02") || state == QLatin1String("57P03");
    }
};

} // namespace orvanta
