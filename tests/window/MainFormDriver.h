// Drives the real window as a user would: typing, clicks, and reading what
// the controls show. Every modal box shown meanwhile is recorded and closed.
#pragma once

#include "ModalBoxes.h"
#include "window/MainForm.h"

#include <QTest>

#include <memory>

struct ResultRow {
    QString Number;
    QString Combination;
    QString Found;
    friend bool operator==(const ResultRow &, const ResultRow &) = default;
};

inline char *toString(const ResultRow &row)
{
    return QTest::toString(
        QStringLiteral("[%1 | %2 | %3]").arg(row.Number, row.Combination, row.Found));
}

class MainFormDriver {
  public:
    MainFormDriver() : FForm(std::make_unique<TMainForm>())
    {
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    }

    TMainForm &Form() { return *FForm; }
    // Makes the window the active one, as the keyboard tests need.
    [[nodiscard]] bool Activate()
    {
        FForm->activateWindow();
        return QTest::qWaitForWindowActive(FForm.get());
    }
    const QList<ShownBox> &Boxes() const { return FBoxes.Shown(); }
    Components::StringGrid &Grid() { return *FForm->GridCombinations(); }

    // Replaces the draw text by typing it, as the user does after selecting
    // the old one.
    void TypeDraw(const QString &draw)
    {
        Components::Edit *edit = FForm->EditCombinaisonGagnante();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, draw);
    }

    void ClickTest() { QTest::mouseClick(FForm->ButtonTestStart(), Qt::LeftButton); }

    void Check(const QString &draw)
    {
        TypeDraw(draw);
        ClickTest();
    }

    void ClickCell(int col, int row)
    {
        const QRect cell = Grid().CellRect(col, row);
        QVERIFY2(!cell.isEmpty(), "the cell is out of view");
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    }

    ResultRow Row(int row)
    {
        return {Grid().Cell(0, row), Grid().Cell(1, row), Grid().Cell(2, row)};
    }

    QList<ResultRow> Rows(int first, int last)
    {
        QList<ResultRow> rows;
        for (int row = first; row <= last; ++row)
            rows.append(Row(row));
        return rows;
    }

    // The user's click on the results tab.
    void ShowResultsTab()
    {
        FForm->PageControl1()->setCurrentWidget(FForm->TBCombinaisonsGagnantes());
    }

    QString Verification() const { return FForm->EditVerif()->text(); }
    QWidget *ActivePage() const { return FForm->PageControl1()->ActivePage(); }
    bool ResultsInFront() const { return ActivePage() == FForm->TBCombinaisonsGagnantes(); }

  private:
    ModalBoxes FBoxes;
    std::unique_ptr<TMainForm> FForm;
};
