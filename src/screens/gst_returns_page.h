#pragma once

#include "gst/gst_returns.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QTableWidget;

namespace orvanta {

class BackgroundTask;
class DBHelper;
class MessageBar;
class StandardDropdown;
class StandardElevatedButton;

// The "GST Returns" screen: pick a month or quarter, "Check" reads it behind
// the window with a progress bar, then the check list, the GSTR-1 section
// totals and the GSTR-3B tables are shown and "Export GSTR-1" / "Export
// GSTR-3B" write them into a folder the user picks. The work is GstReturns'.
class GstReturnsPage : public QWidget {
    Q_OBJECT
public:
    // Answers the folder picked, or an empty text when the user cancelled.
    using FolderPicker = std::function<QString(QWidget* parent)>;

    GstReturnsPage(DBHelper& db, std::function<void()> close, QWidget* parent = nullptr);
    ~GstReturnsPage() override;

    // Tests answer the folder dialog here; an empty picker restores it.
    static void setFolderPicker(FolderPicker picker);

private:
    void check();
    void showReturns();
    void exportReturn(bool gstr1);
    void setBusy(bool busy);

    DBHelper& m_db;
    std::function<void()> m_close;
    StandardDropdown* m_period;
    StandardElevatedButton* m_check;
    StandardElevatedButton* m_exportGstr1;
    StandardElevatedButton* m_exportGstr3b;
    QProgressBar* m_progress;
    QLabel* m_summary;
    QTableWidget* m_problems;
    QTableWidget* m_totals;
    QTableWidget* m_gstr3b;
    MessageBar* m_messages;
    BackgroundTask* m_task = nullptr;
    std::optional<GstReturns> m_returns;
};

} // namespace orvanta
