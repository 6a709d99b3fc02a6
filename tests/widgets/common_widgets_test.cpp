/*
 * Checks the shared widgets by what they report and by what they paint. The painting tests render
 * a widget into an image and count or sample pixels, with tolerances because smoothed text edges
 * mix the text colour with the background. rendered() supplies the image, while redPixels(),
 * pixelsNear() and inkSpan() read it. The other tests send real key and mouse events or call the
 * widget's own methods, then look at its state or at counters raised by its callbacks.
 */
#include "widgets/button_fill.h"
#include "widgets/commonwidgets.h"
#include "widgets/field_caption.h"
#include "widgets/figure_label.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"
#include "widgets/tap_aware_combo_box.h"
#include "widgets/text_cell_delegate.h"
#include "widgets/titled_panel.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The widget as it paints itself over a plain background.
QImage rendered(QWidget& widget, const QColor& background = Qt::white) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    // The fill shows through wherever the widget paints nothing. A test that passes black can thus
    // tell a field that paints itself white from one left bare.
    image.fill(background);
    widget.render(&image);
    return image;
}

// The last case shows that what follows the asterisk is dropped too: "Price * (incl. GST)" keeps
// only "Price".
TEST(FieldLabelRule, AsteriskBecomesOneSpaceAndABoldStar) {
    const struct {
        const char* label;
        const char* words;
        bool required;
    } cases[] = {
        {"Contact Number*", "Contact Number", true},
        {"Contact Number   *", "Contact Number", true},
        {"Location", "Location", false},
        {"Price * (incl. GST)", "Price", true},
    };
    for (const auto& c : cases) {
        const FieldLabel label = FieldLabel::parse(c.label);
        EXPECT_EQ(label.text, c.words) << c.label;
        EXPECT_EQ(label.required, c.required) << c.label;
    }
}

// Pixels of the caption drawn in something close to the error red.
int redPixels(FieldCaption& caption) {
    // The caption sits in no layout, so it is given the size it asks for before it is painted.
    caption.resize(caption.sizeHint());
    const QImage image = rendered(caption);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The comparison adds 1 or 0. White fails on green and blue, black and dark grey fail
            // on red, so only a clear red counts.
            red += pixel.red() > 150 && pixel.green() < 110 && pixel.blue() < 110;
        }
    return red;
}

TEST(FieldCaptionTest, ReadsAsItsWordsWithABoldAsteriskRedInError) {
    FieldCaption required;
    required.setLabel(FieldLabel::parse("Contact Number*"));
    FieldCaption plain;
    plain.setLabel(FieldLabel::parse("Contact Number"));
    EXPECT_EQ(required.text(), "Contact Number");
    EXPECT_EQ(plain.text(), "Contact Number");
    // The words are the same, so the extra width is the room for the star.
    EXPECT_GT(required.sizeHint().width(), plain.sizeHint().width());

    // The star is there from the start but must not be red until an error is set.
    EXPECT_EQ(redPixels(required), 0);
    required.setError(true);
    EXPECT_EQ(required.asteriskColor(), Styles::error());
    EXPECT_GT(redPixels(required), 0);
    // Without a star nothing may turn red, which shows that the error leaves the words alone.
    plain.setError(true);
    EXPECT_EQ(redPixels(plain), 0);
    required.setError(false);
    EXPECT_EQ(redPixels(required), 0);
}

TEST(StandardTextFieldTest, DigitsOnlyDropsLettersAndLabelIsTheAccessibleName) {
    StandardTextField field("Contact Number*");
    field.setDigitsOnly();
    // The keys arrive one at a time, and the letter, the dash and the space are each dropped while
    // the digits around them stay.
    QTest::keyClicks(field.lineEdit(), "98a47-0 1");
    EXPECT_EQ(field.text(), "984701");
    EXPECT_EQ(field.lineEdit()->accessibleName(), "Contact Number");
}

// The limit itself still counts as narrow: 600 gives a column and 601 the first row.
TEST(ResponsiveRowTest, ARowAboveSixHundredAColumnAtSixHundred) {
    ResponsiveRow row(12);
    row.addWidget(new QLabel("a"));
    row.addWidget(new QLabel("b"));
    row.resize(600, 100);
    row.show();
    EXPECT_FALSE(row.isRow());
    row.resize(601, 100);
    EXPECT_TRUE(row.isRow());
}

// Day and month carry no leading zero, and the callback runs only for a date that differs from the
// one held.
TEST(DatePickerFieldTest, ShowsDayMonthYearAndIgnoresTheSameDate) {
    int calls = 0;
    QDate chosen;
    DatePickerField field("Date", QDate(2025, 3, 5), [&](QDate date) {
        ++calls;
        chosen = date;
    });
    EXPECT_EQ(field.displayedText(), "5/3/2025");
    field.chooseDate(QDate(2025, 3, 5));
    EXPECT_EQ(calls, 0);
    field.chooseDate(QDate(2025, 12, 25));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chosen, QDate(2025, 12, 25));
    EXPECT_EQ(field.displayedText(), "25/12/2025");
}

TEST(StandardElevatedButtonTest, DisabledWithoutAnAction) {
    StandardElevatedButton idle("Save");
    EXPECT_FALSE(idle.isEnabled());
    int clicks = 0;
    StandardElevatedButton save("Save", [&] { ++clicks; });
    QTest::mouseClick(&save, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(save.height(), 40);
}

TEST(ShortcutWrapperTest, F2SavesEscapeClosesAndDeleteKeepsEditing) {
    auto* screen = new QWidget();
    auto* field = new QLineEdit(screen);
    int saves = 0;
    int closes = 0;
    ShortcutWrapper wrapper(
        screen,
        [&] {
            ++saves;
            field->clear(); // saved: nothing typed is left to lose
        },
        [&] { ++closes; });
    wrapper.resize(300, 100);
    wrapper.show();
    // Key focus and shortcuts depend on an active window, so the test stops here if it does not
    // become one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wrapper));
    wrapper.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wrapper));
    field->setFocus();
    QTest::keyClicks(field, "abc");
    // Home puts the cursor before the "a", so Delete turns "abc" into "bc". That proves the key
    // reached the field and was not taken as a shortcut.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "bc");
    QTest::keyClick(field, Qt::Key_F2);
    // F3 is pressed between the two shortcuts and must raise neither counter.
    QTest::keyClick(field, Qt::Key_F3);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(closes, 1);

    auto* other = new QWidget();
    // The save action is empty here, so F2 has to pass without calling it.
    ShortcutWrapper withoutSave(other, {}, [] {});
    withoutSave.resize(300, 100);
    withoutSave.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&withoutSave));
    withoutSave.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&withoutSave));
    withoutSave.setFocus();
    QTest::keyClick(&withoutSave, Qt::Key_F2); // nothing to save: nothing happens
    EXPECT_EQ(saves, 1);
}

TEST(StandardDropdownTest, AddManageButtonOnlyWithAnAction) {
    StandardDropdown dropdown("Category*");
    // isHidden() tells whether the button itself was hidden. isVisible() would be false in both
    // states, as the dropdown is never shown.
    EXPECT_TRUE(dropdown.addManageButton()->isHidden());
    int opened = 0;
    dropdown.setAddManageAction([&] { ++opened; });
    EXPECT_FALSE(dropdown.addManageButton()->isHidden());
    EXPECT_EQ(dropdown.addManageButton()->toolTip(), "Add / Manage");
    dropdown.addManageButton()->click();
    EXPECT_EQ(opened, 1);

    dropdown.setItems({{"Tea", 1}, {"Coffee", 2}});
    dropdown.setSelectedValue(2);
    EXPECT_EQ(dropdown.selectedValue(), QVariant(2));
    // Coffee was selected and is gone from the new list; the selection must become null and not
    // move to Tea.
    dropdown.setItems({{"Tea", 1}});
    EXPECT_TRUE(dropdown.selectedValue().isNull()) << "a vanished value selects nothing";
}

} // namespace

namespace {

TEST(ListHeaderTest, PaintsItsBandAndFitsEachNameWithItsPadding) {
    auto* model =
        new RowTableModel({{"Product Name", 1, [](const DbRow&, int) { return QString(); }},
                           {"MRP", 1, [](const DbRow&, int) { return QString(); }}},
                          false);
    RowTableView view(model, "Nothing");
    view.resize(400, 200);
    view.setColumnWidth(0, 200);
    view.setColumnWidth(1, 200);
    view.show();
    QHeaderView* header = view.horizontalHeader();
    QFont semiBold = header->font();
    // The names are measured in the weight the header is expected to draw. The regular font would
    // be narrower and let a too small section pass.
    semiBold.setWeight(QFont::DemiBold);
    const QFontMetrics bold(semiBold);
    // The 12 is the padding of both sides; the scan below starts at 6, where the left one ends.
    EXPECT_GE(header->sectionSizeHint(0), bold.horizontalAdvance("Product Name") + 12);
    EXPECT_GE(header->height(), bold.height() + 12);

    const QImage image = rendered(*header);
    // This point lies inside the padding, before the name, so it shows the band alone.
    EXPECT_EQ(image.pixelColor(2, 2), Styles::listHeaderFill());
    // The name is drawn from the section's left padding: dark pixels there.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 6; x < 6 + bold.horizontalAdvance("Product Name"); ++x)
            dark += image.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 20);
}

} // namespace

namespace {

// Each channel may be off by up to 39, which takes in part of the smoothed edges. The area must
// lie within the image.
int pixelsNear(const QImage& image, const QRect& area, const QColor& colour) {
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            found += std::abs(pixel.red() - colour.red()) < 40 &&
                     std::abs(pixel.green() - colour.green()) < 40 &&
                     std::abs(pixel.blue() - colour.blue()) < 40;
        }
    return found;
}

// The list draws its cells itself: the edited row's fill, a column's own text
// colour, and a long text cut to its column.
TEST(TextCellDelegateTest, DrawsTheRowFillTheColumnColourAndElidesLongTexts) {
    // Only the status column has a colour function, so its red must appear in its own cells and
    // nowhere in the name's.
    auto* model = new RowTableModel(
        {{"Name", 1, [](const DbRow& r, int) { return r.value("name").toString(); }},
         {"Status", 1, [](const DbRow&, int) { return QStringLiteral("Inactive"); },
          [](const DbRow&) { return Styles::error(); }}},
        false);
    RowTableView view(model, "Nothing");
    view.resize(300, 200);
    view.show();
    DbRow longName;
    // 200 wide letters cannot fit in a view of 300 pixels, so the text has to be cut.
    longName.set("name", QString(200, QLatin1Char('W')));
    DbRow shortName;
    shortName.set("name", QStringLiteral("Tea"));
    model->setRows({longName, shortName});
    model->setHighlightedRow(1);
    QApplication::processEvents();

    const QImage image = rendered(*view.viewport());
    const QRect first = view.visualRect(model->index(0, 0));
    const QRect status = view.visualRect(model->index(0, 1));
    const QRect edited = view.visualRect(model->index(1, 0));
    // Sampled close to the cell's corner, where the text does not reach and only the row fill
    // shows.
    EXPECT_EQ(image.pixelColor(edited.left() + 1, edited.top() + 2), Styles::edited());
    EXPECT_GT(pixelsNear(image, status, Styles::error()), 10) << "the status in its colour";
    EXPECT_EQ(pixelsNear(image, first, Styles::error()), 0);
    // Cut short with an ellipsis: nothing drawn in the cell's right padding
    // (inside the focus frame the current cell has).
    const QFontMetrics metrics(view.font());
    // Makes sure the text really is too long; otherwise the empty right edge below would prove
    // nothing.
    EXPECT_GT(metrics.horizontalAdvance(longName.value("name").toString()), first.width());
    int darkAtEdge = 0;
    for (int y = first.top() + 3; y <= first.bottom() - 3; ++y)
        darkAtEdge += image.pixelColor(first.right() - 3, y).lightness() < 100;
    EXPECT_EQ(darkAtEdge, 0);
}

// Ink columns of a cell: the first and last x with a dark pixel, or -1.
std::pair<int, int> inkSpan(const QImage& image, const QRect& cell) {
    // One dark pixel is enough for a column, hence the break. With ink from x = 12 to x = 40
    // `first` stays at 12 while `last` moves on to 40. The insets keep cell borders from counting
    // as ink.
    int first = -1;
    int last = -1;
    for (int x = cell.left() + 2; x <= cell.right() - 2; ++x)
        for (int y = cell.top() + 3; y <= cell.bottom() - 3; ++y)
            if (image.pixelColor(x, y).lightness() < 120) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// A cell's text keeps its column's alignment: from the left padding, up to the
// right padding, or in the middle.
TEST(TextCellDelegateTest, AlignsTextLeftRightAndCentre) {
    const QString amount = QStringLiteral("1,234.50");
    QStandardItemModel model(1, 3);
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight | Qt::AlignVCenter,
                                        Qt::AlignHCenter | Qt::AlignVCenter};
    for (int column = 0; column < 3; ++column) {
        auto* item = new QStandardItem(amount);
        item->setTextAlignment(alignments[column]);
        model.setItem(0, column, item);
    }
    QTableView view;
    // setItemDelegate() does not take ownership, so the delegate has to live until the image is
    // taken.
    TextCellDelegate delegate;
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    for (int column = 0; column < 3; ++column)
        view.setColumnWidth(column, 180);
    // The three columns need 540 pixels, so all of them are in view and get painted.
    view.resize(600, 120);
    view.show();
    QApplication::processEvents();
    const QImage image = rendered(*view.viewport());
    const auto cell = [&](int column) { return view.visualRect(model.index(0, column)); };
    const QRect left = cell(0);
    const QRect right = cell(1);
    const QRect centre = cell(2);
    const int pad = TextCellDelegate::kCellPadding;
    // The spare 40 pixels keep the three positions apart. In a tight cell, left, right and centred
    // text would nearly coincide and each check could pass by chance.
    ASSERT_GT(right.width(), QFontMetrics(view.font()).horizontalAdvance(amount) + 40);
    const auto [leftFrom, leftTo] = inkSpan(image, left);
    // A glyph does not fill its advance width exactly, hence the 2 pixels of tolerance.
    EXPECT_LE(std::abs(leftFrom - (left.left() + pad)), 2);
    const auto [rightFrom, rightTo] = inkSpan(image, right);
    EXPECT_LE(std::abs(rightTo - (right.right() - pad)), 2);
    const auto [centreFrom, centreTo] = inkSpan(image, centre);
    // The middle of the ink is compared with the middle of the cell: ink from 60 to 120 has its
    // middle at 90.
    EXPECT_LE(std::abs((centreFrom + centreTo) / 2 - centre.center().x()), 2);
    // The text stands in the middle of the row's height.
    int top = -1;
    // The same scan turned by a quarter, row by row, and only across the columns where the left
    // cell has ink.
    int bottom = -1;
    for (int y = left.top(); y <= left.bottom(); ++y)
        for (int x = leftFrom; x <= leftTo; ++x)
            if (image.pixelColor(x, y).lightness() < 120) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    EXPECT_LE(std::abs((top + bottom) / 2 - left.center().y()), 3);
}

// A drop-down asks for the same room however many and however long its items:
// laying out every item's text to size it made a screen of them slow to open.
TEST(TapAwareComboBoxTest, AsksForTheSameRoomWhateverItHolds) {
    TapAwareComboBox combo;
    // The hint of the empty box is the measure for the filled one, so adding 200 long items may
    // not change it by a pixel.
    const QSize empty = combo.sizeHint();
    for (int i = 0; i < 200; ++i)
        combo.addItem(QStringLiteral("A supplier with a very long trading name %1").arg(i));
    EXPECT_EQ(combo.sizeHint(), empty);
    EXPECT_EQ(combo.minimumSizeHint(), empty);
    const QFontMetrics metrics(combo.font());
    EXPECT_GE(empty.width(),
              metrics.horizontalAdvance(QLatin1Char('X')) * TapAwareComboBox::kShownLength);
}

// A drop-down draws itself flat: a white field, its choice in the text colour,
// and a prompt (an item without a value, or nothing chosen) in the muted grey
// of a placeholder.
TEST(TapAwareComboBoxTest, DrawsAPromptGreyAndAChoiceInTheTextColour) {
    TapAwareComboBox combo;
    // An item with a null value is what makes this a prompt; the second item has a value and
    // counts as a choice.
    combo.addItem(QStringLiteral("- Select -"), QVariant());
    combo.addItem(QStringLiteral("GST 18% (18.0%)"), 3);
    combo.resize(220, 34);
    combo.show();
    const QRect text(6, 4, 150, 26);
    const QImage prompt = rendered(combo, Qt::black);
    // This point is left of the text and at half height. On the black background it is white only
    // if the box paints its own field.
    EXPECT_EQ(prompt.pixelColor(4, 17), combo.palette().color(QPalette::Base));
    EXPECT_GT(pixelsNear(prompt, text, Styles::mutedText()), 10);
    // Grey text blends into the white only towards lighter shades: nothing dark.
    const auto dark = [&text](const QImage& image) {
        int found = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                found += image.pixelColor(x, y).lightness() < 60;
        return found;
    };
    // The same count has to be zero for the prompt and clearly above zero for the choice, so a
    // change of the limit of 60 affects both checks.
    EXPECT_EQ(dark(prompt), 0);
    combo.setCurrentIndex(1);
    EXPECT_GT(dark(rendered(combo, Qt::black)), 10) << "the choice in the text colour";
}

// A filled button paints its colour (grey while disabled) and its caption,
// still clicks, and a second look replaces the first.
TEST(ButtonFillTest, PaintsItsFillAndCaptionAndStillClicks) {
    QPushButton button(QStringLiteral("Save"));
    button.resize(120, 40);
    // The first look is there only to be replaced: further down no pixel of the whole button may
    // still be near its colour.
    ButtonFill::apply(&button, ButtonFill::danger());
    ButtonFill::apply(&button, ButtonFill::primary());
    button.show();
    const QImage enabled = rendered(button, Qt::black);
    // Far enough left of the caption and in from the edge to hit the plain fill.
    EXPECT_EQ(enabled.pixelColor(6, 20), ButtonFill::primary().fill);
    EXPECT_GT(pixelsNear(enabled, QRect(30, 8, 60, 24), Qt::white), 10) << "the caption";
    EXPECT_EQ(pixelsNear(enabled, QRect(0, 0, 120, 40), ButtonFill::danger().fill), 0);
    button.setEnabled(false);
    EXPECT_EQ(rendered(button, Qt::black).pixelColor(6, 20), ButtonFill::primary().disabledFill);
    // A disabled button would not emit clicked, so it is enabled again before the mouse test.
    button.setEnabled(true);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
}

// A figure is selectable with the mouse once pressed, and a double click
// takes it whole.
TEST(FigureLabelTest, TheFirstPressMakesTheFigureSelectable) {
    FigureLabel figure("Balance:", nullptr);
    figure.setText("50.00");
    figure.resize(200, 30);
    figure.show();
    EXPECT_EQ(figure.accessibleName(), "Balance: 50.00");
    EXPECT_FALSE(figure.hasSelectedText());
    // No single click comes first, so the press within this double click has to make the text
    // selectable before anything can be selected.
    QTest::mouseDClick(&figure, Qt::LeftButton, {}, QPoint(4, 15));
    EXPECT_TRUE(figure.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(figure.selectedText().isEmpty());
}

// A titled panel draws its own frame and its title.
TEST(TitledPanelTest, DrawsItsFrameAndTitle) {
    TitledPanel panel("Invoice Summary");
    panel.resize(240, 120);
    panel.show();
    const QImage image = rendered(panel);
    // A strip along the left edge, well below the title, so only the frame can supply this colour.
    EXPECT_GT(pixelsNear(image, QRect(0, 60, 3, 20), Styles::border()), 0) << "the left edge";
    int dark = 0;
    // The title is looked for in the top 24 rows of the left half.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
            dark += image.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 20) << "the title";
}

} // namespace
