#include "widgets/field_label.h"

#include "widgets/styles.h"

#include <QLabel>

namespace orvanta {

FieldLabel FieldLabel::parse(const QString& label) {
    const qsizetype star = label.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {label, false};
    QString words = label.left(star);
    while (words.endsWith(QLatin1Char(' ')))
        words.chop(1);
    return {words, true};
}

QString FieldLabel::html(bool error) const {
    const QString words = text.toHtmlEscaped();
    if (!required)
        return words;
    return words + QStringLiteral(" <b style=\"color:%1\">*</b>")
                       .arg(error ? Styles::error().name() : QStringLiteral("#263238"));
}

QLabel* FieldLabel::makeCaption(QWidget* parent) {
    auto* caption = new QLabel(parent);
    caption->setTextFormat(Qt::RichText);
    caption->setStyleSheet(Styles::fieldCaption());
    return caption;
}

} // namespace orvanta
