#pragma once

#include <QHeaderView>

namespace orvanta {

// The header row of a list: a light band with the column names in semi-bold,
// painted here rather than through a style sheet, which restyled the header
// of every list a screen built and drew each section through the sheet.
class ListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ListHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    static constexpr int kPadding = 6;
    QFont namesFont() const;
};

} // namespace orvanta
