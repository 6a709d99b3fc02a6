#pragma once

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace orvanta {

// The platform's print dialog for a drawn document. The real one shows the
// dialog and prints on A4; tests install one that draws into a PDF at once.
class ReportPrinter {
public:
    using Paint = std::function<void(QPagedPaintDevice& device)>;
    // Runs `paint` on the chosen printer; a cancelled dialog prints nothing.
    // Failures are thrown as exceptions.
    using Implementation = std::function<void(QWidget* parent, const Paint& paint)>;

    static void print(QWidget* parent, const Paint& paint);
    // An empty implementation restores the print dialog.
    static void setImplementation(Implementation implementation);
};

} // namespace orvanta
