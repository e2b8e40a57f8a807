// The program's one window: the draw to check, the results grid, the
// combination file, and the handlers that run the check.
#pragma once

#include "core/CheckRun.h"
#include "core/SoftwareUtils.h"
#include "window/components/BitButton.h"
#include "window/components/Edit.h"
#include "window/components/Form.h"
#include "window/components/Label.h"
#include "window/components/PageControl.h"
#include "window/components/Picture.h"
#include "window/components/RichTextView.h"
#include "window/components/Splitter.h"
#include "window/components/StringGrid.h"

#include <memory>
#include <string>

class QFrame;
class QLabel;
class QMenu;

namespace Ui {
class TMainForm;
}

class TMainForm : public Components::Form {
    Q_OBJECT
  public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    void FormCreate();
    void FormShow();
    void FormResize();
    void GridCombinationsDrawCell(Components::StringGrid *sender, int col, int row,
                                  const QRect &rect, Components::GridDrawStates state);
    void GridCombinationsSelectCell(Components::StringGrid *sender, int col, int row,
                                    bool &canSelect);
    void EditCombinaisonGagnanteChange();
    void ButtonTestStartClick();
    void LabelUrlClick();
    void PopupShowHiddenMessageClick();

    // Fits the grid to its area: enough rows to fill it (never fewer than it
    // has), and the combination column taking the width the others leave.
    void SetGridLines();
    // Empties the combination and found cells of every row below the count.
    void ResetGridCombinations();
    // Shows in EditVerif what the grid of `row` shares with the draw.
    void VerifyWinNumbers(int row);
    // Rebuilds the grid list from the lines of MemoComb.
    void ReadCombinations();

    // The window's controls, which it owns and frees with itself, by their
    // design names: for the tests and benchmarks, which drive and read them.
    Components::PageControl *PageControl1() const;
    QWidget *TBCombinaisonsGagnantes() const;
    QWidget *TBFichierCombinaisons() const;
    Components::StringGrid *GridCombinations() const;
    Components::RichTextView *MemoComb() const;
    QFrame *PanelCommandes() const;
    Components::Edit *EditCombinaisonGagnante() const;
    Components::BitButton *ButtonTestStart() const;
    QLabel *LabelInscrivezUneCombinaison() const;
    QLabel *LabelNumerosSeparesPar() const;
    QLabel *LabelEtoilesEnDernier() const;
    Components::Label *LabelUrl() const;
    Components::Edit *EditVerif() const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    Components::Splitter *Splitter1() const;
    Components::Picture *Image1() const;
    QMenu *PopupMenu1() const;
    QLabel *LabelLoterie() const;
    Components::Picture *Image2() const;
    Components::Picture *Image3() const;

  private:
    // The controls built from MainForm.ui, reached only through this object.
    std::unique_ptr<Ui::TMainForm> FLayout;

    void ApplyFontsAndColours();
    void FitLabelsToText();
    void ShowPictures();
    void ConnectHandlers();
    void WriteResultRow(int row, const SoftwareUtils::TListedGrid &listed);

    std::string FPageUrl;
    SoftwareUtils::TCombination FWinning{};
};
