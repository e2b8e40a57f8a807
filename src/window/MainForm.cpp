/*
 * Builds the window from its designed layout, styles it, fills the combination memo from the
 * built-in file and routes each control's signal to a handler through Handled, so an error ends
 * only that action, in the error box. The test button drives the check: it parses the draw from
 * EditCombinaisonGagnante into FWinning, reads the grids back from the memo, and writes one result
 * row per listed grid. It then verifies row 1 into EditVerif and announces the result. Selecting a
 * result cell verifies its row again, while editing the draw clears the rows and EditVerif. Text
 * crosses to and from the core in Windows-1252 through FromCore and ToCore.
 */
#include "window/MainForm.h"

#include "core/BuiltInCombinations.h"
#include "core/CheckRun.h"
#include "core/Windows1252.h"
#include "qt-support/Announcement.h"
#include "ui_MainForm.h"
#include "window/HandlerGuard.h"
#include "window/SpokenTexts.h"
#include "window/WebAddresses.h"
#include "window/components/Fonts.h"
#include "window/components/MessageBox.h"

#include <QDesktopServices>
#include <QTabBar>
#include <QUrl>

#include <vector>

using namespace Components;
using namespace QtSupport;
using namespace SoftwareUtils;

// Resources of a static library are registered by hand, outside any namespace.
static void RegisterResources() { Q_INIT_RESOURCE(resources); }

namespace {

// Width of the number column 0 and the found column 2; SetGridLines gives column 1 what is left.
constexpr int FixedColumnWidth = 50;
// Also taken off the combination column: with a client width of 400, column 1 gets 400 - 50 - 50 -
// 4 = 296 pixels.
constexpr int CombinationColumnMargin = 4;

// The title bar colour of an active window, behind the panel's controls.
const QColor ActiveCaption(153, 180, 209);
// Text colour of LabelLoterie; Blue below is that of the clickable LabelUrl.
const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);

// Core strings are Windows-1252 bytes, so each is decoded to UTF-16 before Qt shows it; ToCore
// encodes the other way.
QString FromCore(std::string_view text)
{
    return QString::fromStdU16String(DecodeWindows1252(text));
}
std::string ToCore(const QString &text) { return EncodeWindows1252(text.toStdU16String()); }

// The combination file as lines, whatever line breaks it was written with.
QString CombinationFileText()
{
    // Each line is decoded on its own and the lines are joined with '\n', so the memo holds one
    // break style whatever the file used.
    QStringList lines;
    for (const std::string &line : SplitLines(BuiltInCombinationFile()))
        lines.append(FromCore(line));
    return lines.join(u'\n');
}

// The widget's palette is copied, one role is changed and the palette is set back, so its other
// colours stay as they were.
void SetColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

// The order matters: setupUi must create the controls before any FLayout use, and the resources
// must be registered before ShowPictures loads them from ':/'.
TMainForm::TMainForm(QWidget *parent) : Form(parent), FLayout(std::make_unique<Ui::TMainForm>())
{
    RegisterResources();
    FLayout->setupUi(this);
    ApplyFontsAndColours();
    FitLabelsToText();
    ShowPictures();
    // Three columns: grid number, combination and found counts, as FormShow heads them.
    FLayout->GridCombinations->SetColCount(3);
    // The memo, not the built-in file, is what ReadCombinations reads at each test.
    FLayout->MemoComb->setPlainText(CombinationFileText());
    FLayout->Splitter1->SetResizedControl(FLayout->PanelCommandes);
    FLayout->Image1->SetPopupMenu(FLayout->PopupMenu1);
    ConnectHandlers();
    // The tab strip takes the focus when the window first becomes active.
    FLayout->PageControl1->tabBar()->setFocus(Qt::OtherFocusReason);
    FormCreate();
}

TMainForm::~TMainForm() = default;

PageControl *TMainForm::PageControl1() const { return FLayout->PageControl1; }
QWidget *TMainForm::TBCombinaisonsGagnantes() const { return FLayout->TBCombinaisonsGagnantes; }
QWidget *TMainForm::TBFichierCombinaisons() const { return FLayout->TBFichierCombinaisons; }
StringGrid *TMainForm::GridCombinations() const { return FLayout->GridCombinations; }
RichTextView *TMainForm::MemoComb() const { return FLayout->MemoComb; }
QFrame *TMainForm::PanelCommandes() const { return FLayout->PanelCommandes; }
Edit *TMainForm::EditCombinaisonGagnante() const { return FLayout->EditCombinaisonGagnante; }
BitButton *TMainForm::ButtonTestStart() const { return FLayout->ButtonTestStart; }
QLabel *TMainForm::LabelInscrivezUneCombinaison() const
{
    return FLayout->LabelInscrivezUneCombinaison;
}
QLabel *TMainForm::LabelNumerosSeparesPar() const { return FLayout->LabelNumerosSeparesPar; }
QLabel *TMainForm::LabelEtoilesEnDernier() const { return FLayout->LabelEtoilesEnDernier; }
Label *TMainForm::LabelUrl() const { return FLayout->LabelUrl; }
Edit *TMainForm::EditVerif() const { return FLayout->EditVerif; }
QLabel *TMainForm::Label1() const { return FLayout->Label1; }
QLabel *TMainForm::Label2() const { return FLayout->Label2; }
Splitter *TMainForm::Splitter1() const { return FLayout->Splitter1; }
Picture *TMainForm::Image1() const { return FLayout->Image1; }
QMenu *TMainForm::PopupMenu1() const { return FLayout->PopupMenu1; }
QLabel *TMainForm::LabelLoterie() const { return FLayout->LabelLoterie; }
Picture *TMainForm::Image2() const { return FLayout->Image2; }
Picture *TMainForm::Image3() const { return FLayout->Image3; }

void TMainForm::ApplyFontsAndColours()
{
    // Debian's fonts-wine carries a free Tahoma for systems that lack one. Its
    // Tahoma Bold is left out: its outlines are the regular's, bold only in
    // bitmap strikes that FreeType leaves aside here, so Qt drew the bold
    // caption as the regular; without it, Qt emboldens the regular.
    ProvideFontFamily(QStringLiteral("Tahoma"),
                      {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")});
    // The window takes an 11-pixel Tahoma, and the grid, the memo and the two edit boxes take a
    // 13-pixel one.
    setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    for (QWidget *control :
         std::initializer_list<QWidget *>{FLayout->GridCombinations, FLayout->MemoComb,
                                          FLayout->EditCombinaisonGagnante, FLayout->EditVerif})
        control->setFont(PixelFont(QStringLiteral("Tahoma"), 13));

    // The command panel takes the active caption colour as its background.
    SetColour(FLayout->PanelCommandes, QPalette::Window, ActiveCaption);
    SetColour(FLayout->LabelLoterie, QPalette::WindowText, Navy);
    SetColour(FLayout->LabelUrl, QPalette::WindowText, Blue);
}

// The captions of fixed width are centred and cut; the others give their
// label its size, condensed where a wider Tahoma than the designed one would
// run them past the panel's edge (GDI's under Wine sets "les étoiles ou le
// complémentaire en dernier)" 233 pixels wide, 15 more than the panel leaves).
void TMainForm::FitLabelsToText()
{
    // The panel's fixed width, less its frame: it is not laid out yet.
    const QFrame *panel = FLayout->PanelCommandes;
    // The last pixel column inside the frame: a minimum width of 250 with a frame of 2 gives 247.
    const int right = panel->minimumWidth() - panel->frameWidth() - 1;
    for (QLabel *label : {FLayout->LabelInscrivezUneCombinaison, FLayout->LabelNumerosSeparesPar,
                          FLayout->LabelEtoilesEnDernier, FLayout->Label1, FLayout->Label2})
        SizeLabelWithin(label, right);
}

void TMainForm::ShowPictures()
{
    // The coin picture is shown flipped left to right.
    FLayout->Image3->setPixmap(
        QPixmap::fromImage(QImage(QStringLiteral(":/pictures/coins.png")).mirrored(true, false)));
    QIcon icon;
    // Icons of 16, 32 and 48 pixels let the platform pick the size each place needs.
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/carlune-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

void TMainForm::ConnectHandlers()
{
    // Each handler is wrapped by Handled, so an exception it throws shows in the error box and
    // ends only that handler's run.
    connect(this, &Form::aboutToShow, this, Handled(this, &TMainForm::FormShow));
    connect(this, &Form::resized, this, Handled(this, &TMainForm::FormResize));
    connect(FLayout->GridCombinations, &StringGrid::drawCell, this,
            Handled(this, &TMainForm::GridCombinationsDrawCell));
    connect(FLayout->GridCombinations, &StringGrid::selectCell, this,
            Handled(this, &TMainForm::GridCombinationsSelectCell));
    connect(FLayout->EditCombinaisonGagnante, &Edit::textChanged, this,
            Handled(this, &TMainForm::EditCombinaisonGagnanteChange));
    connect(FLayout->ButtonTestStart, &QPushButton::clicked, this,
            Handled(this, &TMainForm::ButtonTestStartClick));
    connect(FLayout->LabelUrl, &Label::clicked, this, Handled(this, &TMainForm::LabelUrlClick));
    connect(FLayout->PopupShowHiddenMessage, &QAction::triggered, this,
            Handled(this, &TMainForm::PopupShowHiddenMessageClick));
}

void TMainForm::FormCreate()
{
    setWindowTitle(QStringLiteral("Carlune Euromillions en 36 grilles"));
    // Clicking the label opens FPageUrl, not the Home address the label shows.
    FPageUrl = WebAddress::Page;
    FLayout->LabelUrl->setText(FromCore(WebAddress::Home));
    FLayout->LabelLoterie->setText(QStringLiteral("Pour Euromillions à 11 étoiles"));
    GameRules = EuroMillionsRules;
}

void TMainForm::FormShow()
{
    // The window opens on the combination file sheet, and row 0 of the grid is its header.
    FLayout->PageControl1->ShowSheet(FLayout->TBFichierCombinaisons);
    FLayout->GridCombinations->SetCell(0, 0, QStringLiteral("N°"));
    FLayout->GridCombinations->SetCell(1, 0, QStringLiteral("Comb"));
    FLayout->GridCombinations->SetCell(2, 0, QStringLiteral("Trouvé"));
    SetGridLines();
}

void TMainForm::FormResize() { SetGridLines(); }

void TMainForm::SetGridLines()
{
    StringGrid *grid = FLayout->GridCombinations;
    // Rows are only ever added. A client height of 300 with rows 20 high gives 15 visible, so a
    // grid of 10 rows grows to 16; a longer grid keeps its count.
    const int visibleRows = grid->ClientHeight() / grid->DefaultRowHeight();
    if (visibleRows > grid->RowCount())
        grid->SetRowCount(visibleRows + 1);
    grid->SetColWidth(0, FixedColumnWidth);
    grid->SetColWidth(2, FixedColumnWidth);
    // Column 1 is set after columns 0 and 2, whose widths it subtracts.
    grid->SetColWidth(1, grid->ClientWidth() - grid->ColWidth(0) - grid->ColWidth(2) -
                             CombinationColumnMargin);
}

void TMainForm::GridCombinationsDrawCell(StringGrid *sender, int col, int row, const QRect &rect,
                                         GridDrawStates)
{
    const QString text = sender->Cell(col, row);
    // An empty cell gets neither the fill nor the text here.
    if (text.isEmpty())
        return;
    GridCanvas &canvas = sender->Canvas();
    // The cell is filled first, so the centred text is drawn on a cleared background.
    canvas.FillRect(rect);
    canvas.DrawTextCentred(rect, text);
}

// FPageUrl is kept in Windows-1252 and is decoded before the desktop opens it.
void TMainForm::LabelUrlClick() { QDesktopServices::openUrl(QUrl(FromCore(FPageUrl))); }

void TMainForm::PopupShowHiddenMessageClick()
{
    ShowMessage(
        QStringLiteral("Congratulations ! You're one of those who found the hidden message !"));
}

void TMainForm::ResetGridCombinations()
{
    StringGrid *grid = FLayout->GridCombinations;
    // Column 0 and header row 0 are left as they are. Row notes are cleared too, so a focused row
    // is not heard with an old verification.
    for (int col = 1; col < grid->ColCount(); ++col)
        for (int row = 1; row < grid->RowCount(); ++row)
            grid->SetCell(col, row, QString());
    for (int row = 1; row < grid->RowCount(); ++row)
        grid->SetRowNote(row, QString());
}

void TMainForm::EditCombinaisonGagnanteChange()
{
    // A changed draw makes the listed results and the verification stale, so both are emptied.
    ResetGridCombinations();
    FLayout->EditVerif->setText(QString());
}

void TMainForm::ButtonTestStartClick()
{
    // Old results are cleared before parsing, so a refused draw leaves an empty grid.
    ResetGridCombinations();
    FLayout->EditVerif->setText(QString());
    TPositionMask wideNumbers = 0;
    // ParseCombination fills FWinning and marks positions in wideNumbers; DrawRefusal then judges
    // the count, the combination and that mask.
    const std::uint8_t count =
        ParseCombination(ToCore(FLayout->EditCombinaisonGagnante->text()), FWinning, &wideNumbers);
    // A refusal text stops the run with a message, before the memo is read.
    if (const auto refusal = DrawRefusal(count, FWinning, wideNumbers)) {
        ShowMessage(FromCore(*refusal));
        return;
    }
    ReadCombinations();

    int listedCount = 0;
    SpokenFirstGrid first;
    // Rows are numbered from 1 under the header, in the order ListedGrids gives. Only the first
    // listed grid is kept, for the spoken summary.
    for (const TListedGrid &listed : ListedGrids(FWinning, Combinations)) {
        WriteResultRow(++listedCount, listed);
        if (listedCount == 1)
            first = {listed.GridNumber, listed.Found, {}};
    }
    // With listed grids, the row count is cut to them plus the header (3 grids give 4 rows) and
    // row 1 is selected. SetGridLines may then add empty rows to fill the area again. With none
    // listed, the cleared rows stay.
    if (listedCount >= 1) {
        FLayout->GridCombinations->SetRowCount(listedCount + 1);
        FLayout->GridCombinations->SetRow(1);
    }
    SetGridLines();
    FLayout->PageControl1->ShowSheet(FLayout->TBCombinaisonsGagnantes);
    // Row 1 is verified even with no result; its combination cell is then empty.
    VerifyWinNumbers(1);
    // The focus stays on the button, and the result is heard from there.
    first.Shared = FLayout->EditVerif->text();
    // first.Shared is read only after VerifyWinNumbers(1) has filled EditVerif, so the spoken
    // summary carries row 1's verification.
    Announce(FLayout->ButtonTestStart, SpokenRunResult(listedCount, first));
}

void TMainForm::WriteResultRow(int row, const TListedGrid &listed)
{
    StringGrid *grid = FLayout->GridCombinations;
    grid->SetCell(0, row, QString::number(listed.GridNumber));
    // The shown text of column 1 is what its spoken form is made from, and what VerifyWinNumbers
    // parses back.
    grid->SetCell(1, row, FromCore(CombinationText(listed.Grid)));
    grid->SetCell(2, row, FromCore(FoundText(listed.Found)));
    grid->SetSpokenCell(1, row, SpokenCombination(grid->Cell(1, row)));
    grid->SetSpokenCell(2, row, SpokenFound(listed.Found));
}

void TMainForm::GridCombinationsSelectCell(StringGrid *sender, int col, int row, bool &)
{
    // Only a non-empty cell verifies its row, so clicking blank rows leaves EditVerif as it is.
    if (!sender->Cell(col, row).isEmpty())
        VerifyWinNumbers(row);
}

void TMainForm::VerifyWinNumbers(int row)
{
    // The draw is parsed again from the edit box, so FWinning follows its current text rather than
    // the text of the last test.
    ParseCombination(ToCore(FLayout->EditCombinaisonGagnante->text()), FWinning);
    std::string text = ToCore(FLayout->GridCombinations->Cell(1, row));
    // A zeroed combination into which the row's column-1 text is parsed. text is then passed to
    // MatchedNumbersText, and what it holds afterwards is shown.
    TCombination grid{};
    ParseCombination(text, grid);
    MatchedNumbersText(FWinning, grid, text);
    FLayout->EditVerif->setText(FromCore(text));
    // A row that takes the focus is heard with what the box now shows.
    if (!FLayout->GridCombinations->Cell(1, row).isEmpty())
        FLayout->GridCombinations->SetRowNote(row, SpokenVerification(FLayout->EditVerif->text()));
}

void TMainForm::ReadCombinations()
{
    std::vector<std::string> lines;
    // Each memo line is encoded to Windows-1252, and the whole list is handed to
    // ReadCombinationLines, which fills Combinations.
    for (const QString &line : FLayout->MemoComb->Lines())
        lines.push_back(ToCore(line));
    ReadCombinationLines(lines, Combinations);
}
