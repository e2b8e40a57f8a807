// Stock Qt, none of the window's code: a label in Tahoma at 13 pixels, as the
// results grid and the edit boxes draw it, holding "01-03-25-38-47 N°", read
// back pixel by pixel. Each hyphen must leave ink in the middle of its
// advance, and the degree sign must be a closed ring, inked in the middle of
// its top row and of its bottom row.
//
// Under Wine with Wine's own Tahoma (CARLUNE_WINE_TAHOMA=wine, a prefix of
// its own) Qt's GDI font engine draws the hyphens blank and the ring open at
// the bottom: Wine measures those glyphs on their outline and draws them from
// the font's bitmap strike, a pixel off. The test then requires exactly
// that fault, the proof that it is Wine's; the day it fails there, Wine draws
// that font whole and the test prefixes may keep it as Wine ships it.
//
// The same label in Tahoma Bold must carry clearly more ink than in the
// regular. Wine's Tahoma Bold is bold only in its strikes at 9 to 12 pixels:
// its outlines and its strikes from 13 pixels on are the regular's glyphs, so
// that under Wine, in either prefix, its 13-pixel bold is required to carry no
// more ink than the regular, Wine's fault pinned as above. Windows' Tahoma
// Bold and Linux's (FreeType emboldens the regular file the test adds) are
// bold at both sizes.
#include "GlyphInk.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString Text = QStringLiteral("01-03-25-38-47 N°");

// The advance of the glyph at `index` of the label's one line.
GlyphInk::Advance AdvanceOf(const QLabel &label, qsizetype index)
{
    const QFontMetrics metrics(label.font());
    const int left = label.contentsRect().left() + metrics.horizontalAdvance(Text.left(index));
    return {left, left + metrics.horizontalAdvance(Text.at(index)) - 1, 0, label.height() - 1};
}

QImage Grab(QLabel &label)
{
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.adjustSize();
    return label.grab().toImage();
}

// Wine's ntdll exports wine_get_version, Windows' none (Wine's developer FAQ,
// "How can I detect Wine?").
bool UnderWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

} // namespace

class TahomaGlyphsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void drawsTheHyphensAndTheDegreeSign();
    void drawsTheBoldBolder_data();
    void drawsTheBoldBolder();

  private:
    bool FWinesOwnTahoma = false;
};

void TahomaGlyphsTest::initTestCase()
{
#ifndef Q_OS_WIN
    // Linux draws with the same file Wine ships, Debian's fonts-wine.
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
#endif
    FWinesOwnTahoma = qEnvironmentVariable("CARLUNE_WINE_TAHOMA") == u"wine";
}

void TahomaGlyphsTest::drawsTheHyphensAndTheDegreeSign()
{
    QLabel label(Text);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    label.setFont(font);
    QCOMPARE(QFontInfo(label.font()).family(), QStringLiteral("Tahoma"));
    const QImage image = Grab(label);
    QCOMPARE(image.size(), label.size());

    QStringList blank;
    for (qsizetype index = 0; index < Text.size(); ++index) {
        const GlyphInk::Advance advance = AdvanceOf(label, index);
        if (Text.at(index) == u'-' && !GlyphInk::MiddleInked(image, advance, Qt::white))
            blank.append(QString::number(advance.Left));
    }
    const GlyphInk::Ring ring =
        GlyphInk::ReadRing(image, AdvanceOf(label, Text.indexOf(u'°')), Qt::white);
    const QString found = QStringLiteral("hyphens left blank at x = %1; the degree sign's %2")
                              .arg(blank.join(u' '), ring.Describe());
    qInfo("%s", qPrintable(found));

    QVERIFY2(ring.Bottom - ring.Top >= 2, qPrintable(found));
    if (FWinesOwnTahoma) {
        QVERIFY2(blank.size() == 4, qPrintable(found));
        QVERIFY2(ring.ClosedAtTop && !ring.ClosedAtBottom, qPrintable(found));
    } else {
        QVERIFY2(blank.isEmpty(), qPrintable(found));
        QVERIFY2(ring.ClosedAtTop && ring.ClosedAtBottom, qPrintable(found));
    }
}

void TahomaGlyphsTest::drawsTheBoldBolder_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("boldFromOutline");
    // 11 pixels: the history window's text and the check window's captions.
    QTest::newRow("11 pixels") << 11 << false;
    QTest::newRow("13 pixels") << 13 << true;
}

void TahomaGlyphsTest::drawsTheBoldBolder()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, boldFromOutline);
    qint64 ink[2] = {};
    for (const bool bold : {false, true}) {
        QLabel label(QStringLiteral("Total Sans gain 9 680,10 €"));
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        label.setFont(font);
        const QFontInfo info(label.font());
        QCOMPARE(info.family(), QStringLiteral("Tahoma"));
        QCOMPARE(info.bold(), bold);
        ink[bold] = GlyphInk::InkOf(Grab(label), Qt::white);
    }
    const QString found =
        QStringLiteral("ink in the regular %1, in the bold %2").arg(ink[0]).arg(ink[1]);
    qInfo("%s", qPrintable(found));
    QVERIFY2(ink[0] > 0, qPrintable(found));
    if (boldFromOutline && UnderWine())
        QVERIFY2(ink[1] <= ink[0], qPrintable(found));
    else
        QVERIFY2(ink[1] * 5 >= ink[0] * 6, qPrintable(found));
}

QTEST_MAIN(TahomaGlyphsTest)
#include "TahomaGlyphsTest.moc"
