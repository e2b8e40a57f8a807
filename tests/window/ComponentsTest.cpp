// The Qt layer on its own: title, message box, edit box, page
// control, splitter, label, picture and button, and labels sized within a
// panel.
#include "ModalBoxes.h"
#include "WindowTestMain.h"
#include "qt-support/Application.h"
#include "window/components/BitButton.h"
#include "window/components/Edit.h"
#include "window/components/Fonts.h"
#include "window/components/Form.h"
#include "window/components/Label.h"
#include "window/components/MessageBox.h"
#include "window/components/PageControl.h"
#include "window/components/Picture.h"
#include "window/components/Splitter.h"

#include <QAccessible>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Components;
using namespace QtSupport;

namespace {

// A window holding a control at the left, a splitter and a control that
// fills the rest, as the main window does.
struct SplitWindow {
    // Window owns the three controls: the layout makes them its children, so they are deleted with
    // it.
    QWidget Window;
    QWidget *Left = new QWidget;
    Splitter *Bar = new Splitter;
    QWidget *Right = new QWidget;

    // With no margins and no spacing, Bar's x always equals Left's width. Right takes the rest,
    // 584 - 227 - 3 = 354 at the start, and the release test's 584 - 3 - width rests on this.
    SplitWindow()
    {
        auto *layout = new QHBoxLayout(&Window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(Left);
        layout->addWidget(Bar);
        layout->addWidget(Right);
        Left->setFixedWidth(227);
        Bar->setFixedWidth(3);
        // With the Ignored policy Right never pushes back, so the layout gives it whatever Left
        // and Bar leave.
        Right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // Tells the bar which control a drag resizes; the tests read the result from Left's width
        // and Bar's x.
        Bar->SetResizedControl(Left);
        Window.resize(584, 274);
        Window.show();
    }

    // Searches all of Window's descendants by object name. The tests expect a visible line while
    // the button is held and nullptr once it is released.
    QWidget *Line() const { return Window.findChild<QWidget *>(QStringLiteral("SplitterLine")); }

    // Drags the bar so that its left edge ends at `barLeft`; returns whether
    // the line was shown, and the width kept, while the button was held.
    bool Drag(int barLeft, int &widthWhileHeld)
    {
        // x = 1 lies inside the 3-pixel bar and y = 100 inside the 274-pixel height.
        const QPoint grab(1, 100);
        QTest::mousePress(Bar, Qt::LeftButton, {}, grab);
        // Mouse positions are relative to Bar, so the bar's left moves by barLeft - Bar->x(), and
        // grab.x() keeps the same point of the bar under the mouse. For example, with the bar at
        // 227 and barLeft 400, the target x is 400 - 227 + 1 = 174.
        const QPoint target(barLeft - Bar->x() + grab.x(), grab.y());
        QTest::mouseMove(Bar, target);
        // The line is read before the release because the release removes it.
        const QWidget *line = Line();
        const bool lineShown = line != nullptr && line->isVisible();
        // The width is read while the button is still down; the tests expect it to stay 227 until
        // the release.
        widthWhileHeld = Left->width();
        QTest::mouseRelease(Bar, Qt::LeftButton, {}, target);
        return lineShown;
    }
};

// Gives a solid colour, so the icon's pixels can be found by colour in a grabbed image.
QPixmap FilledPixmap(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

// Each private slot runs as a test, and a slot ending in _data supplies the rows for the slot of
// the same name.
class ComponentsTest : public QObject {
    Q_OBJECT
  private slots:
    void titleFromFileName_data();
    void titleFromFileName();
    void qtsFileDialogSpeaksFrench_data();
    void qtsFileDialogSpeaksFrench();
    void messageBoxHasTitleTextAndOneOkButton();
    void messageBoxClosesOnEnterAndEscape_data();
    void messageBoxClosesOnEnterAndEscape();
    void messageBoxWrapsAtHalfTheScreenAndStandsCentred();
    void messageBoxKeepsAShortTextOnOneLine();
    void editTakesTextsBeyondQtsDefaultLimit();
    void showSheetBringsItToTheFrontWithoutChangeSignal();
    void hiddenSheetsKeepTheSizeOfThePageArea();
    void splitterAppliesTheWidthOnRelease_data();
    void splitterAppliesTheWidthOnRelease();
    void collapsedPanelCanBeDraggedOutAgain();
    void splitterLineIsHatchedAndFollowsTheMouse();
    void labelReportsLeftClicksOnIt();
    void labelSizedWithinCondensesOnlyWhatWouldPassTheEdge_data();
    void labelSizedWithinCondensesOnlyWhatWouldPassTheEdge();
    void pictureOpensItsMenuOnlyWhenItHasOne();
    void bitButtonCentresPictureAndCaptionAsAGroup();
    void formReportsShowingBeforeItIsPlacedAtTheCentre_data();
    void formReportsShowingBeforeItIsPlacedAtTheCentre();
    void formReportsResizeAfterItsControlsAreAligned();
    void formsPlainContainersAreGroupings();
    void messageBoxTellsItsTextOnce();
};

// The expected title is the name after the last slash, cut at its first full stop, with the first
// character kept and the rest lowered. "/tmp/.hidden" therefore gives an empty title.
void ComponentsTest::titleFromFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("folder dropped") << "/usr/bin/Carlune"
                                    << "Carlune";
    QTest::newRow("upper case") << "C:/Programs/CHECKER.EXE"
                                << "Checker";
    QTest::newRow("cut at the first full stop") << "/opt/Carlune.tests.bin"
                                                << "Carlune";
    QTest::newRow("first character kept as it is") << "cARLUNE"
                                                   << "carlune";
    QTest::newRow("no name before the stop") << "/tmp/.hidden"
                                             << "";
    QTest::newRow("accents") << "ÉCRAN.exe"
                             << "Écran";
}

void ComponentsTest::titleFromFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    // The whole path is passed, so the function itself has to drop the folders.
    QCOMPARE(TitleFromFileName(path), title);
}

// The texts of Qt's own file dialog, as the application object translates
// them: Qt's French where it has some (when qtbase_fr.qm is installed, as
// Debian's qt6-translations-l10n installs it), ours where it has none.
void ComponentsTest::qtsFileDialogSpeaksFrench_data()
{
    // Each row gives a context, a source text, a disambiguation, the French expected back, and
    // whether the application supplies the text itself or relies on Qt's catalogue.
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("disambiguation");
    QTest::addColumn<QString>("french");
    QTest::addColumn<bool>("ours");
    QTest::newRow("a folder's type") << "QAbstractFileIconProvider"
                                     << "Folder"
                                     << "All other platforms"
                                     << "Dossier" << true;
    QTest::newRow("a folder's type, Windows") << "QAbstractFileIconProvider"
                                              << "File Folder"
                                              << "Match Windows Explorer"
                                              << "Dossier" << true;
    QTest::newRow("a drive's type") << "QAbstractFileIconProvider"
                                    << "Drive"
                                    << ""
                                    << "Lecteur" << true;
    QTest::newRow("a link's type") << "QAbstractFileIconProvider"
                                   << "Shortcut"
                                   << "All other platforms"
                                   << "Raccourci" << true;
    QTest::newRow("Qt's own, the open button") << "QFileDialog"
                                               << "&Open"
                                               << ""
                                               << "&Ouvrir" << false;
    QTest::newRow("Qt's own, the size column") << "QFileSystemModel"
                                               << "Size"
                                               << ""
                                               << "Taille" << false;
    // A text with no translation comes back unchanged.
    QTest::newRow("none, left as it is") << "QAbstractFileIconProvider"
                                         << "Nothing of Qt's"
                                         << ""
                                         << "Nothing of Qt's" << true;
}

void ComponentsTest::qtsFileDialogSpeaksFrench()
{
    QFETCH(QString, context);
    QFETCH(QString, text);
    QFETCH(QString, disambiguation);
    QFETCH(QString, french);
    QFETCH(bool, ours);
    // Rows that rely on Qt's catalogue are skipped when that file is absent from the translations
    // path Qt reports; the application's own rows always run.
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!ours && !QFile::exists(translations + QStringLiteral("/qtbase_fr.qm")))
        QSKIP("qtbase_fr.qm is not installed");
    // Keeps the UTF-8 bytes alive for the whole call, since the disambiguation is passed as a raw
    // pointer. Rows with an empty disambiguation pass nullptr instead.
    const QByteArray disambiguationBytes = disambiguation.toUtf8();
    QCOMPARE(QCoreApplication::translate(
                 qPrintable(context), qPrintable(text),
                 disambiguation.isEmpty() ? nullptr : disambiguationBytes.constData()),
             french);
}

// ModalBoxes is read through Shown(), which the test expects to list exactly the one box that
// ShowMessage displayed.
void ComponentsTest::messageBoxHasTitleTextAndOneOkButton()
{
    ModalBoxes boxes;
    ShowMessage(QStringLiteral("Il y a un numéro en trop."));
    QCOMPARE(boxes.Shown().size(), 1);
    const ShownBox &box = boxes.Shown().front();
    QCOMPARE(box.Title, QStringLiteral("Carlune"));
    QCOMPARE(box.Text, QStringLiteral("Il y a un numéro en trop."));
    QCOMPARE(box.Icon, QMessageBox::NoIcon);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
}

void ComponentsTest::messageBoxClosesOnEnterAndEscape_data()
{
    QTest::addColumn<int>("key");
    // The main Enter key and the keypad Enter are separate key codes, so both are tried.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void ComponentsTest::messageBoxClosesOnEnterAndEscape()
{
    QFETCH(int, key);
    MessageBox box(QStringLiteral("Bonjour"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The key goes to the box itself, and the box must be hidden afterwards.
    QTest::keyClick(&box, Qt::Key(key));
    QVERIFY(!box.isVisible());
}

void ComponentsTest::messageBoxWrapsAtHalfTheScreenAndStandsCentred()
{
    // 200 × "mot " is 800 characters, far wider than half a screen, so the text has to wrap.
    const QString longText = QStringLiteral("mot ").repeated(200);
    MessageBox box(longText);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    const auto *text = box.findChild<QLabel *>(QStringLiteral("MessageText"));
    QVERIFY(text != nullptr);
    const QRect screen = box.screen()->geometry();
    // The label may be at most half the screen wide and no narrower than that less four 'm'
    // widths, so the wrapping fills nearly the whole half.
    QVERIFY(text->width() <= screen.width() / 2);
    QVERIFY(text->width() >= screen.width() / 2 - text->fontMetrics().horizontalAdvance(u'm') * 4);
    // More than three lines tall confirms that the text wrapped.
    QVERIFY(text->height() > 3 * text->fontMetrics().height());
    // The frame's centre may be off the screen's centre by one pixel at most in each direction,
    // which allows for halving odd sizes.
    QVERIFY(qAbs(box.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(box.frameGeometry().center().y() - screen.center().y()) <= 1);
}

void ComponentsTest::messageBoxKeepsAShortTextOnOneLine()
{
    const QString shortText = QStringLiteral("Il y a un numéro en trop.");
    MessageBox box(shortText);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    const auto *text = box.findChild<QLabel *>(QStringLiteral("MessageText"));
    QVERIFY(text != nullptr);
    // This is a precondition: the text must fit in half the screen, or the one-line check would
    // not apply.
    QVERIFY(text->fontMetrics().horizontalAdvance(shortText) <
            box.screen()->geometry().width() / 2);
    QVERIFY(text->width() >= text->fontMetrics().horizontalAdvance(shortText));
    // Exactly one line high, so the label did not wrap.
    QCOMPARE(text->height(), text->fontMetrics().height());
}

void ComponentsTest::editTakesTextsBeyondQtsDefaultLimit()
{
    Edit edit;
    // 40 000 characters exceeds QLineEdit's default maxLength of 32767, so a truncated insert
    // would show up in the size.
    const QString text(40000, u'7');
    edit.insert(text);
    QCOMPARE(edit.text().size(), text.size());
}

void ComponentsTest::showSheetBringsItToTheFrontWithoutChangeSignal()
{
    PageControl pages;
    auto *first = new QWidget;
    auto *second = new QWidget;
    pages.addTab(first, QStringLiteral("Un"));
    pages.addTab(second, QStringLiteral("Deux"));
    pages.show();
    // The spy starts after the tabs are added, so the currentChanged emitted when the first tab
    // was added is not counted.
    QSignalSpy changes(&pages, &QTabWidget::currentChanged);

    pages.ShowSheet(second);
    QCOMPARE(pages.ActivePage(), second);
    QVERIFY(second->isVisible());
    QVERIFY(!first->isVisible());
    // A second call on the page already in front must change nothing and still emit no signal.
    pages.ShowSheet(second);
    QCOMPARE(pages.ActivePage(), second);
    QCOMPARE(changes.count(), 0);
}

// The hidden sheet holds a layout with a filler widget, so the check also covers the layout inside
// a hidden sheet.
void ComponentsTest::hiddenSheetsKeepTheSizeOfThePageArea()
{
    PageControl pages;
    auto *front = new QWidget;
    auto *hidden = new QWidget;
    auto *filler = new QWidget;
    (new QVBoxLayout(hidden))->addWidget(filler);
    hidden->layout()->setContentsMargins(0, 0, 0, 0);
    pages.addTab(front, QStringLiteral("Devant"));
    pages.addTab(hidden, QStringLiteral("Derrière"));
    pages.resize(300, 200);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));

    // After growing to 500 × 420, the hidden sheet and its filler must match the front sheet,
    // although the hidden sheet was never shown. The front sheet's width over 400 proves the page
    // area did grow.
    pages.resize(500, 420);
    QVERIFY(!hidden->isVisible());
    QCOMPARE(hidden->size(), front->size());
    QCOMPARE(filler->size(), front->size());
    QVERIFY(front->width() > 400);
}

void ComponentsTest::splitterAppliesTheWidthOnRelease_data()
{
    // barLeft is where the drag asks the bar to stand, and width is Left's width after the
    // release. Right keeps at least 30 pixels, so 584 - 3 - 30 = 551 is the widest Left can get. A
    // request of 30 or less collapses Left to 0, while 31 is kept.
    QTest::addColumn<int>("barLeft");
    QTest::addColumn<int>("width");
    QTest::newRow("wider") << 400 << 400;
    QTest::newRow("narrower") << 100 << 100;
    QTest::newRow("just above the least size") << 31 << 31;
    QTest::newRow("the least size collapses") << 30 << 0;
    QTest::newRow("below it collapses") << 12 << 0;
    QTest::newRow("past the left edge") << -50 << 0;
    QTest::newRow("right side keeps 30 pixels") << 551 << 551;
    QTest::newRow("no further") << 570 << 551;
}

void ComponentsTest::splitterAppliesTheWidthOnRelease()
{
    QFETCH(int, barLeft);
    QFETCH(int, width);
    SplitWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.Window));

    int widthWhileHeld = 0;
    QVERIFY(window.Drag(barLeft, widthWhileHeld));
    // Until the release the width stays at its starting 227.
    QCOMPARE(widthWhileHeld, 227);
    QCOMPARE(window.Left->width(), width);
    // Bar stands at Left's width. With width 400, Right gets 584 - 3 - 400 = 181.
    QCOMPARE(window.Bar->x(), width);
    QCOMPARE(window.Right->width(), 584 - 3 - width);
    QVERIFY(window.Line() == nullptr);
}

// The line shows where the bar will stand, limits included, every other
// pixel of it drawn so that what lies beneath shows through.
void ComponentsTest::splitterLineIsHatchedAndFollowsTheMouse()
{
    SplitWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.Window));
    const QPoint grab(1, 100);
    QTest::mousePress(window.Bar, Qt::LeftButton, {}, grab);
    // The button is pressed once and the mouse moves while it stays down. A request of 570 is
    // clamped to 551, and 20 shows at 0, where a collapse would put the bar. The line is always 3
    // wide and the window's full 274 high.
    for (const auto &[barLeft, lineLeft] : {std::pair{300, 300}, {570, 551}, {20, 0}}) {
        QTest::mouseMove(window.Bar, QPoint(barLeft - window.Bar->x() + grab.x(), grab.y()));
        QWidget *line = window.Line();
        QVERIFY(line != nullptr && line->isVisible());
        QCOMPARE(line->geometry(), QRect(lineLeft, 0, 3, 274));
    }
    // The mouse goes back to 300 before the grab, so columns 300 to 302 hold the line.
    QTest::mouseMove(window.Bar, QPoint(300 - window.Bar->x() + grab.x(), grab.y()));
    const QImage image = window.Window.grab().toImage();
    const QColor ink = window.Window.palette().color(QPalette::WindowText);
    int inked = 0;
    int alternating = 0;
    // The sample is rows 10 to 19 across the line's 3 columns, 30 pixels in all. Each pixel is
    // compared with the pixel below it, and row 20 is read only for that comparison.
    for (int y = 10; y < 20; ++y) {
        for (int x = 300; x < 303; ++x) {
            const bool here = image.pixelColor(x, y) == ink;
            inked += here ? 1 : 0;
            alternating += (here != (image.pixelColor(x, y + 1) == ink)) ? 1 : 0;
        }
    }
    QCOMPARE(inked, 15); // half of the 30 pixels
    // Each of the 30 pixels differs from the one below, so the ink alternates row by row in every
    // column.
    QCOMPARE(alternating, 30);
    QTest::mouseRelease(window.Bar, Qt::LeftButton, {}, QPoint(300 - window.Bar->x() + 1, 100));
    QVERIFY(window.Line() == nullptr);
}

// The first drag collapses Left to 0, so the bar then stands at x 0. Drag still aims correctly
// because it computes the target from Bar->x() at that moment. The lines returned by Drag are not
// checked here.
void ComponentsTest::collapsedPanelCanBeDraggedOutAgain()
{
    SplitWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.Window));
    int widthWhileHeld = 0;
    window.Drag(10, widthWhileHeld);
    QCOMPARE(window.Left->width(), 0);
    window.Drag(250, widthWhileHeld);
    QCOMPARE(window.Left->width(), 250);
}

void ComponentsTest::labelReportsLeftClicksOnIt()
{
    Label label(QStringLiteral("https://www.example.org/"));
    label.resize(200, 13);
    label.show();
    QSignalSpy clicks(&label, &Label::clicked);

    // With no position given, the click lands at the label's centre.
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(&label, Qt::RightButton);
    QCOMPARE(clicks.count(), 1);
    // The press is inside the label and the release at x 250, past its 200-pixel width. No click
    // is reported, so a click counts only if the release is on the label.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(250, 5));
    QCOMPARE(clicks.count(), 1);
}

void ComponentsTest::labelSizedWithinCondensesOnlyWhatWouldPassTheEdge_data()
{
    // The room left of the edge, from the label's left, against the width of
    // its text in the font as set.
    QTest::addColumn<int>("roomLessThanText");
    QTest::newRow("room to spare") << -20;
    QTest::newRow("just enough") << 0;
    QTest::newRow("a little short") << 15;
    QTest::newRow("far too short") << 200;
}

void ComponentsTest::labelSizedWithinCondensesOnlyWhatWouldPassTheEdge()
{
    QFETCH(int, roomLessThanText);
    QWidget panel;
    auto *label =
        new QLabel(QStringLiteral("les étoiles ou le complémentaire en dernier)"), &panel);
    QFont font = PixelFont(QStringLiteral("Tahoma"), 11);
    font.setItalic(true);
    label->setFont(font);
    label->move(8, 112);
    label->adjustSize();
    const int natural = label->width();
    // right is the last pixel column the label may use. With a shortfall of 0 it equals the
    // label's own right edge. With a hypothetical natural width of 250 and a shortfall of 15,
    // right is 8 + 250 - 15 - 1 = 242.
    const int right = label->x() + natural - roomLessThanText - 1;

    SizeLabelWithin(label, right);

    // Only the stretch may change: family, pixel size, italic and position must all be kept.
    const QFont condensed = label->font();
    QCOMPARE(condensed.family(), font.family());
    QCOMPARE(condensed.pixelSize(), 11);
    QVERIFY(condensed.italic());
    QCOMPARE(label->pos(), QPoint(8, 112));
    // Sized to its whole text, in the font it ends with.
    QVERIFY(label->width() >= QFontMetrics(condensed).horizontalAdvance(label->text()));
    if (roomLessThanText <= 0) {
        QCOMPARE(condensed, font);
        QCOMPARE(label->width(), natural);
    } else if (roomLessThanText < natural / 10) {
        QVERIFY2(label->geometry().right() <= right, qPrintable(QStringLiteral("%1 past %2 at %3 %")
                                                                    .arg(label->geometry().right())
                                                                    .arg(right)
                                                                    .arg(condensed.stretch())));
        QVERIFY(condensed.stretch() < 100 && condensed.stretch() > LeastStretch);
        // As little as it takes: one step wider passes the edge.
        QFont wider = condensed;
        // One stretch step less condensed must pass the edge, which proves the code chose the
        // widest stretch that still fits.
        wider.setStretch(condensed.stretch() + 1);
        QVERIFY(label->x() + QFontMetrics(wider).horizontalAdvance(label->text()) - 1 > right);
    } else {
        // When the room is far too short, only the floor stretch and a narrower width are checked.
        QCOMPARE(condensed.stretch(), LeastStretch);
        QVERIFY(label->width() < natural);
    }
}

void ComponentsTest::pictureOpensItsMenuOnlyWhenItHasOne()
{
    QWidget window;
    auto *withMenu = new Picture(&window);
    auto *without = new Picture(&window);
    // The two pictures sit side by side without overlapping. The point (60, 10) falls in the one
    // without a menu and (10, 10) in the one with it.
    withMenu->setGeometry(0, 0, 34, 33);
    without->setGeometry(50, 0, 34, 33);
    QMenu menu;
    menu.addAction(QStringLiteral("Article"));
    withMenu->SetPopupMenu(&menu);
    window.resize(100, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Clicking through the window handle delivers the event to whichever child lies under the
    // point.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, QPoint(60, 10));
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(QApplication::activePopupWidget(), &menu);
    // Closes the popup so that it does not stay open when the menu goes out of scope.
    menu.close();
}

void ComponentsTest::bitButtonCentresPictureAndCaptionAsAGroup()
{
    // A red 16 × 16 icon makes the glyph easy to find in the grabbed image.
    BitButton button(QIcon(FilledPixmap(QSize(16, 16), Qt::red)), QStringLiteral("Tester"));
    button.resize(161, 41);
    const QRect glyph = button.GlyphRect();
    const QRect caption = button.CaptionRect();
    QCOMPARE(glyph.size(), QSize(16, 16));
    // The gap after the glyph is exactly GlyphSpacing, and the caption is exactly as wide as its
    // text.
    QCOMPARE(caption.left() - glyph.right() - 1, BitButton::GlyphSpacing);
    QCOMPARE(caption.width(), button.fontMetrics().horizontalAdvance(button.text()));
    // The space left of the glyph matches the space right of the caption within a pixel, so the
    // glyph and caption are centred together as one group.
    QVERIFY(qAbs(glyph.left() - (button.width() - 1 - caption.right())) <= 1);
    QVERIFY(qAbs(glyph.center().y() - button.rect().center().y()) <= 1);

    const QImage image = button.grab().toImage();
    QCOMPARE(image.pixelColor(glyph.center()), QColor(Qt::red));
    // Two pixels left of the glyph is not red, so the icon is drawn at its rectangle and not
    // spread over the button.
    QVERIFY(image.pixelColor(glyph.left() - 2, glyph.center().y()) != QColor(Qt::red));
}

void ComponentsTest::formReportsShowingBeforeItIsPlacedAtTheCentre_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("position");
    // Positions of the frame, which the offscreen platform makes 2 pixels
    // wide on every side, on its 800 x 800 desktop.
    QTest::newRow("designed size") << QSize(584, 274) << QPoint(106, 261);
    QTest::newRow("odd size") << QSize(601, 311) << QPoint(97, 242);
    QTest::newRow("wider than the desktop") << QSize(1000, 300) << QPoint(0, 248);
    QTest::newRow("larger than the desktop") << QSize(1000, 900) << QPoint(0, 0);
}

void ComponentsTest::formReportsShowingBeforeItIsPlacedAtTheCentre()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, position);
    Form form;
    // Every expected position assumes this 800 × 800 virtual desktop.
    QCOMPARE(form.screen()->virtualGeometry(), QRect(0, 0, 800, 800));
    form.resize(size);
    // The form is moved to (3, 4) before show, and aboutToShow must still see (3, 4), so the
    // signal comes before the form is centred.
    form.move(3, 4);
    QList<QPoint> positionsWhenShowing;
    connect(&form, &Form::aboutToShow, [&] { positionsWhenShowing.append(form.pos()); });

    form.show();
    QCOMPARE(positionsWhenShowing, QList<QPoint>{QPoint(3, 4)});
    QCOMPARE(form.frameGeometry().size(), size + QSize(4, 4));
    QCOMPARE(form.frameGeometry().topLeft(), position);

    // A second show after hide and move must emit aboutToShow again but keep (10, 10), so the form
    // is centred only when it is first shown.
    form.hide();
    form.move(10, 10);
    form.show();
    QCOMPARE(positionsWhenShowing.size(), 2);
    QCOMPARE(form.pos(), QPoint(10, 10));
}

void ComponentsTest::formReportsResizeAfterItsControlsAreAligned()
{
    Form form;
    auto *child = new QWidget;
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    form.show();
    QList<QSize> childSizes;
    // The connection is made after show, so resizes during the show are not recorded.
    connect(&form, &Form::resized, [&] { childSizes.append(child->size()); });

    // Exactly one resized signal is expected, and the child already measures 640 × 400 when it
    // comes, so the layout has run first.
    form.resize(640, 400);
    QCOMPARE(childSizes, QList<QSize>{QSize(640, 400)});
}

// A screen reader takes an unnamed frame for a window and drops the focus
// events inside it: plain frames and widgets are groupings, other widgets
// that are frames by class keep their own role.
void ComponentsTest::formsPlainContainersAreGroupings()
{
    Form form;
    auto *frame = new QFrame(&form);
    auto *page = new QWidget(frame);
    auto *label = new QLabel(QStringLiteral("Inscrivez"), page);
    auto *edit = new Edit(page);
    const QList<QPair<QWidget *, QAccessible::Role>> expected{{frame, QAccessible::Grouping},
                                                              {page, QAccessible::Grouping},
                                                              {label, QAccessible::StaticText},
                                                              {edit, QAccessible::EditableText}};
    for (const auto &[widget, role] : expected) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), role);
    }
    // The form itself must not be reported as a grouping, even though frames and plain widgets
    // inside it are.
    QVERIFY(QAccessible::queryAccessibleInterface(&form)->role() != QAccessible::Grouping);
}

// The box's text is its label's, read with the alert; the alert itself is
// named by its title and does not repeat the text.
void ComponentsTest::messageBoxTellsItsTextOnce()
{
    const QString text = QStringLiteral("Entrez d'abord une combinaison gagnante.");
    MessageBox box(text);
    QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(&box);
    QCOMPARE(alert->role(), QAccessible::AlertMessage);
    // The alert's name is the application's title, not the message.
    QCOMPARE(alert->text(QAccessible::Name), Application::Title());
    int told = 0;
    // Counts every place the message appears: the alert's name, description and value, then each
    // child's name. Exactly one may hold it.
    for (const QAccessible::Text type :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        told += alert->text(type).contains(text) ? 1 : 0;
    for (int child = 0; child < alert->childCount(); ++child)
        told += alert->child(child)->text(QAccessible::Name).contains(text) ? 1 : 0;
    QCOMPARE(told, 1);
}

CARLUNE_COMPONENT_TEST_MAIN(ComponentsTest)
#include "ComponentsTest.moc"
