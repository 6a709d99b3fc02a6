#include "db/db_error.h"

namespace orvanta {

QString errorText(const std::exception& e) {
    if (const auto* dbError = dynamic_cast<const DbError*>(&e))
        return dbError->message();
    return QString::fromUtf8(e.what());
}

} // namespace orvanta
