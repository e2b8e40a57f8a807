// What the window costs a user: a check run from the click on the test
// button to the painted results, and the paste of a long draw.
#include "BenchmarkTexts.h"
#include "qt-support/Application.h"
#include "window/MainForm.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::size_t TenMegabytes = 10'000'000;

QString FromLatin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The worked draw, then a run of spaces up to 10 MB: a long text that is
// still a valid draw.
QString PaddedDraw()
{
    QString draw = QStringLiteral("01 03 25 38 47 01 02");
    draw.resize(TenMegabytes, u' ');
    return draw;
}

// Ten megabytes of numbers and separators: the draw is refused with a
// message box, which is closed as soon as it is shown.
QString ManyNumbers() { return FromLatin1(BenchmarkTexts::DigitsAndSeparators(TenMegabytes)); }

// The window, shown, as the user finds it after start-up.
class ShownWindow {
  public:
    ShownWindow() : FForm(std::make_unique<TMainForm>())
    {
        FForm->show();
        if (!QTest::qWaitForWindowExposed(FForm.get()))
            throw std::runtime_error("the window was not exposed");
    }

    TMainForm &Form() { return *FForm; }

    // The click, then the events it left behind: the repaint, and the run of
    // a message box's own event loop until it is closed.
    void ClickTest()
    {
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                box->accept();
        });
        QTest::mouseClick(FForm->ButtonTestStart(), Qt::LeftButton);
        QApplication::processEvents();
    }

    // As Ctrl+V does: over the selection, kept for undo.
    void PasteDraw(const QString &draw)
    {
        FForm->EditCombinaisonGagnante()->insert(draw);
        QApplication::processEvents();
    }

    void SetDraw(const QString &draw)
    {
        FForm->EditCombinaisonGagnante()->setText(draw);
        QApplication::processEvents();
    }

  private:
    std::unique_ptr<TMainForm> FForm;
};

void CheckRun(benchmark::State &state, const QString &draw)
{
    ShownWindow window;
    window.SetDraw(draw);
    for (auto _ : state)
        window.ClickTest();
    benchmark::DoNotOptimize(window.Form().GridCombinations()->Cell(1, 1));
}

void CheckTypedDraw(benchmark::State &state)
{
    CheckRun(state, QStringLiteral("01 03 25 38 47 01 02"));
}
BENCHMARK(CheckTypedDraw)->Unit(benchmark::kMicrosecond);

void CheckPaddedDraw(benchmark::State &state) { CheckRun(state, PaddedDraw()); }
BENCHMARK(CheckPaddedDraw)->Unit(benchmark::kMillisecond);

void CheckManyNumbers(benchmark::State &state) { CheckRun(state, ManyNumbers()); }
BENCHMARK(CheckManyNumbers)->Unit(benchmark::kMillisecond);

// The paste: the edit box takes the text, the change handler empties the
// results, and the box is repainted. The box is emptied between pastes.
void Paste(benchmark::State &state, void (ShownWindow::*put)(const QString &))
{
    const QString draw = ManyNumbers();
    ShownWindow window;
    for (auto _ : state) {
        (window.*put)(draw);
        state.PauseTiming();
        window.SetDraw(QString());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(TenMegabytes));
}
void PasteManyNumbers(benchmark::State &state) { Paste(state, &ShownWindow::SetDraw); }
BENCHMARK(PasteManyNumbers)->Unit(benchmark::kMillisecond);
// The same text pasted as the user pastes it, kept for undo.
void PasteManyNumbersAsTheUserDoes(benchmark::State &state)
{
    Paste(state, &ShownWindow::PasteDraw);
}
BENCHMARK(PasteManyNumbersAsTheUserDoes)->Unit(benchmark::kMillisecond);

// Moving through a long text: each move finds again which characters are in
// view and where the cursor lies among them, and the box is repainted. The
// cursor starts at the end of 10 MB of numbers and separators.
void MoveThroughLongDraw(benchmark::State &state, const std::function<void(QWidget *)> &move)
{
    ShownWindow window;
    window.SetDraw(ManyNumbers());
    QWidget *box = window.Form().EditCombinaisonGagnante();
    box->setFocus();
    for (auto _ : state) {
        move(box);
        QApplication::processEvents();
    }
}
// Left then Right: the view stays, the cursor moves within it.
void CursorKeysInLongDraw(benchmark::State &state)
{
    MoveThroughLongDraw(state, [](QWidget *box) {
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Right);
    });
}
BENCHMARK(CursorKeysInLongDraw)->Unit(benchmark::kMicrosecond);
// Home then End: the view jumps to each end of the text.
void HomeEndInLongDraw(benchmark::State &state)
{
    MoveThroughLongDraw(state, [](QWidget *box) {
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_End);
    });
}
BENCHMARK(HomeEndInLongDraw)->Unit(benchmark::kMicrosecond);
// A click near the right edge: the position under the mouse is found.
void ClickInLongDraw(benchmark::State &state)
{
    MoveThroughLongDraw(state, [](QWidget *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
    });
}
BENCHMARK(ClickInLongDraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    // No display is needed to measure the window; a real one may be asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtSupport::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
