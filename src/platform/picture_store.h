#pragma once

#include <QString>

namespace orvanta {

// Copies a picked picture into one of the documents folder's picture folders
// ("prd_images", "user_images") under a name no other picture has, readable
// by the owner only. Two pictures picked from different places with the same
// file name (IMG_0001.png) never replace one another.
class PictureStore {
public:
    struct Stored {
        QString path;  // the copy, when stored
        QString error; // why nothing was stored
        bool ok() const { return error.isEmpty(); }
    };

    // `prefix` starts the copy's name ("product_", "user_"); the picked
    // file's extension is kept. A file that is no picture is refused.
    static Stored store(const QString& picked, const QString& folderName, const QString& prefix);
};

} // namespace orvanta
