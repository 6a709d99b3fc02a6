/*
 * Paints small icons in memory: a badge with initials, a calendar page and a power symbol. Each is
 * drawn on a transparent pixmap of twice the asked size with a pixel ratio of 2, so the drawing
 * code counts from 0 to size while dense screens still get sharp edges. calendarIcon keeps its
 * result for each size; the other two paint anew on every call.
 */
#include "widgets/entry_icon.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace orvanta {

// Takes the first letters of the first two words, or the first two letters of a single word:
// "Sales Report" gives "SR" and "Stock" gives "St". An empty label leaves a bare circle.
QIcon entryIcon(const QString& label, int size) {
    static const QColor palette[] = {QColor(0x1f, 0x4e, 0x79), QColor(0x2e, 0x7d, 0x32),
                                     QColor(0x6a, 0x1b, 0x9a), QColor(0xc6, 0x28, 0x28),
                                     QColor(0xef, 0x6c, 0x00), QColor(0x00, 0x83, 0x8f),
                                     QColor(0x45, 0x5a, 0x64), QColor(0xad, 0x14, 0x57)};
    const QStringList words = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString initials;
    for (const QString& word : words.mid(0, 2))
        initials += word.at(0).toUpper();
    if (words.size() == 1 && label.size() > 1)
        initials += label.at(1).toLower();

    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The hash ties the colour to the label, so a label looks the same on every call; different
    // labels may share one of the eight colours.
    painter.setBrush(palette[qHash(label) % std::size(palette)]);
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont font = painter.font();
    font.setBold(true);
    // Scales the letters with the badge: size 40 gives 40 * 2 / 5 = 16 pixels.
    font.setPixelSize(size * 2 / 5);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, initials);
    return QIcon(pixmap);
}

QIcon calendarIcon(int size) {
    // Drawn once per size: every date field of every opened screen shows it.
    // Kept to the end of the run, never destroyed after the application is.
    static auto* const drawn = new QHash<int, QIcon>();
    if (const auto it = drawn->constFind(size); it != drawn->constEnd())
        return *it;
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x37, 0x47, 0x4f);
    const QRectF page(size * 0.12, size * 0.2, size * 0.76, size * 0.68);
    painter.setPen(QPen(ink, 1.4));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(page, 2, 2);
    painter.fillRect(QRectF(page.left(), page.top(), page.width(), size * 0.18), ink);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Two rows of three day marks. At size 20 they start 2, 6.4 and 10.8 from the page's left edge
    // and are 2.4 wide, so the last ends at 13.2 on a page 15.2 wide.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRect(QRectF(page.left() + size * (0.1 + 0.22 * column),
                                    page.top() + size * (0.3 + 0.17 * row), size * 0.12,
                                    size * 0.1));
    painter.end();
    return *drawn->insert(size, QIcon(pixmap));
}

QIcon powerIcon(const QColor& colour, int size) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, size / 10.0, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF ring(size * 0.18, size * 0.2, size * 0.64, size * 0.64);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 120° and running 300° ends at 60°, which leaves the gap at the top for the
    // upright stroke.
    painter.drawArc(ring, 120 * 16, 300 * 16);
    painter.drawLine(QPointF(size / 2.0, size * 0.1), QPointF(size / 2.0, size * 0.48));
    return QIcon(pixmap);
}

} // namespace orvanta
