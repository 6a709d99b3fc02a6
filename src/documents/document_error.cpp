/*
 * Picks the text for a caught exception by its runtime type, prefixing only DocumentError.
 */
#include "documents/document_error.h"

#include "db/db_error.h"

namespace orvanta {

QString documentErrorText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const DocumentError*>(&e))
        return QStringLiteral("Exception: ") + own->message();
    return errorText(e);
}

} // namespace orvanta
