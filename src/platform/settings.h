#pragma once

#include <QString>

namespace orvanta {

// Installation settings, kept in "Orvanta.ini" beside the database in the
// documents folder. Missing keys take their defaults.
class Settings {
public:
    static QString filePath();
    static QString initialAdminPassword();
    static QString upiPayeeAddress();
    static QString upiPayeeName();
};

} // namespace orvanta
