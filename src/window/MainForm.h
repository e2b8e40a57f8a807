// The program's one window: the draw to check, the results grid, the
// combination file, and the handlers that run the check.
#pragma once

#include "CheckRun.h"
#include "Form.h"
#include "SoftwareUtils.h"
#include "StringGrid.h"
#include "ui_MainForm.h"

#include <string>

class TMainForm : public Components::Form, public Ui::TMainForm {
    Q_OBJECT
  public:
    explicit TMainForm(QWidget *parent = nullptr);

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

  private:
    void ApplyFontsAndColours();
    void FitLabelsToText();
    void ShowPictures();
    void ConnectHandlers();
    void WriteResultRow(int row, const SoftwareUtils::TListedGrid &listed);

    std::string FPageUrl;
    SoftwareUtils::TCombination FWinning{};
};
