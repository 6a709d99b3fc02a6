#pragma once

#include "widgets/field_label.h"

#include <QLabel>

namespace orvanta {

// The caption above a labelled control. Its text is the label's words in plain
// text (what a screen reader reads); a required field's bold asterisk is painted
// after them, red while the control is in error. A rich-text label would lay out
// a text document per caption, which cost a form as much as its fields.
class FieldCaption : public QLabel {
    Q_OBJECT
public:
    explicit FieldCaption(QWidget* parent = nullptr);

    void setLabel(const FieldLabel& label);
    void setError(bool error);
    // The colour the asterisk is painted in now.
    QColor asteriskColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString asteriskText() const;
    QFont asteriskFont() const;
    int asteriskWidth() const;

    bool m_required = false;
    bool m_error = false;
};

} // namespace orvanta
