// The diagram renderer: the stops land on the pixels the geometry gives them, in the
// colour of their class; PNG and SVG files; and mocheng-cli diagram, which draws without
// a display.
#include "cli/cli_app.h"
#include "diagram/render/diagram_renderer.h"
#include "network_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <sstream>

namespace mocheng::diagram {
namespace {

// Gives each test the two-train network and a directory of its own for the files it writes. SetUp
// stops a test at once if the network could not be built, since its queries would have nothing to
// read.
class Renderer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(network.ok()); }
    testing::DiagramNetwork network;
    // The process id and the running test's name keep parallel test processes apart. The
    // initialiser may ask for current_test_info() because gtest sets it before it constructs the
    // fixture.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mocheng-render-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // remove_all accepts a path that does not exist, so tests that never called file() pass here
    // too.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Creates only dir itself, on demand. A name with a subdirectory in it, such as
    // "no-such-dir/k21.png", therefore still points into a directory that is missing.
    QString file(const char* name) {
        std::filesystem::create_directories(dir);
        return QString::fromStdString((dir / name).string());
    }
};

// Each channel may differ by up to 39, so a pixel blended slightly with its surroundings still
// counts; a difference of 40 fails. Alpha is not compared.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// Paints the list once, then works out each stop's pixel again through plotArea and Scale and
// reads the colour found there.
TEST_F(Renderer, EveryStopIsDrawnWhereTheGeometryPutsItInItsClassColour) {
    const Diagram d = listDiagram(network.query("甲城", "乙城"));
    ASSERT_EQ(d.runs.size(), 2u);
    const QSize size = preferredSize(d);
    // QImage leaves its pixels uninitialised, so the white expected at the end has to come from
    // paintDiagram itself.
    QImage image(size, QImage::Format_ARGB32);
    {
        // The inner block ends the painter before the image is read; QPainter finishes its work on
        // the image in its destructor.
        QPainter p(&image);
        paintDiagram(p, d, QRectF(QPointF(0, 0), size));
    }
    // This must be the same rectangle that was painted, or the points below would be taken from
    // another layout.
    const QRectF plot = plotArea(d, QRectF(QPointF(0, 0), size));
    const Scale s(d, {plot.left(), plot.top(), plot.width(), plot.height()});
    for (const TrainRun& run : d.runs) {
        for (const StopMark& stop : run.stops) {
            const Point at = s.at(stop.arrive, stop.km);
            const QColor pixel = image.pixelColor(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_TRUE(near(pixel, classColour(run.kind)))
                << run.trainNumber << " at km " << stop.km << ": " << pixel.name().toStdString();
        }
    }
    // Between the two trains' lines the graph is white.
    const Point empty = s.at(15 * 60 + 30, 50);
    // 15:30 is minute 930, after G11 ends at 600 and before K21 starts at 1320. The half hour and
    // km 50 also keep the point off the whole hours and the stations' km.
    EXPECT_EQ(image.pixelColor(static_cast<int>(empty.x), static_cast<int>(empty.y)), QColor(Qt::white));
}

// Saving reports through its string: empty for success, a message otherwise. The upper-case SVG
// shows that the suffix is matched without regard to case.
TEST_F(Renderer, PngAndSvgFilesByTheirSuffix) {
    const auto d = trainDiagram(network.train("K21"), 0);
    ASSERT_TRUE(d);
    const QString png = file("k21.png"), svg = file("k21.SVG");
    EXPECT_EQ(saveDiagram(*d, png), QString());
    EXPECT_EQ(QImage(png).size(), preferredSize(*d));
    EXPECT_EQ(saveDiagram(*d, svg, QSize(800, 400)), QString());
    QFile in(svg);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml"))) << text.left(40).toStdString();
    // K21 runs from 22:00 to 02:00, hence 04:00.
    EXPECT_TRUE(text.contains(QStringLiteral("<title>车次:K21历时04:00")));
    // The labels are searched as plain text, so the SVG must keep them as characters and not as
    // outlines. 停15分 is the stop at 中城, 23:50 to 00:05.
    for (const char* label : {"甲城 0", "中城 100", "乙城 220", "停15分", "始发", "终到"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;

    EXPECT_FALSE(saveDiagram(*d, file("k21.jpg")).isEmpty());
    // A refused suffix must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(file("k21.jpg")));
    EXPECT_FALSE(saveDiagram(*d, file("no-such-dir/k21.png")).isEmpty());
}

// ---- mocheng-cli diagram ----------------------------------------------------------------

class CliDiagram : public Renderer {
protected:
    // Runs the command line in-process and returns its exit status. Both streams are emptied
    // first, so a test sees the output of its latest call only, and today is fixed to a day on
    // which the network's trains are valid.
    int run(std::vector<std::string> words) {
        out.str({});
        err.str({});
        cli::CliEnvironment env;
        env.programDir = dir;
        env.moduleDir = moduleDir;
        env.today = std::chrono::year{2026} / 6 / 15;
        return cli::runCli(words, out, err, env);
    }
    std::ostringstream out, err;
    // A member and not a constant in run(), so that a test can point the program at another
    // directory.
    std::filesystem::path moduleDir = MOCHENG_MODULE_DIR;
};

TEST_F(CliDiagram, DrawsOneTrainOrEveryListedTrainBetweenTwoStations) {
    const std::string data = network.dataFile().string();
    const QString one = file("k21.svg"), all = file("all.png");
    EXPECT_EQ(run({"diagram", "K21", "--output", one.toStdString(), "--data", data}), cli::kOk) << err.str();
    QFile in(one);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(in.readAll()).contains(QStringLiteral("<title>车次:K21")));

    // With --query the two names are stations and no train number is given.
    EXPECT_EQ(run({"diagram", "--query", "甲城", "乙城", "--output", all.toStdString(), "--data", data}), cli::kOk)
        << err.str();
    EXPECT_FALSE(QImage(all).isNull());

    // One train with the traveller's stretch, the list filtered as the page would.
    const QString part = file("g11.svg");
    EXPECT_EQ(run({"diagram", "G11", "--from", "甲城", "--to", "中城", "--output", part.toStdString(), "--data", data}),
              cli::kOk)
        << err.str();
    EXPECT_TRUE(QFile::exists(part));
    EXPECT_EQ(
        run({"diagram", "--query", "甲城", "乙城", "--kind", "hsr", "--output", all.toStdString(), "--data", data}),
        cli::kOk)
        << err.str();
}

// Tells two refusals apart: kUsage for words that do not fit together, kRefused for a well-formed
// request that finds no train.
TEST_F(CliDiagram, WordsThatMakeNoDiagramAreRefused) {
    const std::string data = network.dataFile().string();
    // The cases share this one path, apart from the first, second and eleventh, so a single check
    // after the loop shows that none of them wrote it.
    const std::string svg = file("x.svg").toStdString();
    struct Case {
        std::vector<std::string> words;
        int status;
    };
    const Case cases[] = {
        {{"diagram", "K21"}, cli::kUsage}, // no --output
        {{"diagram", "K21", "--output", file("x.gif").toStdString()}, cli::kUsage},
        {{"diagram", "--output", svg}, cli::kUsage},                              // no number
        {{"diagram", "--query", "甲城", "--output", svg}, cli::kUsage},           // one station
        {{"diagram", "Z99", "--output", svg}, cli::kRefused},                     // no such train
        {{"diagram", "--query", "乙城", "甲城", "--output", svg}, cli::kRefused}, // nothing listed
        {{"diagram", "K21", "--output", svg, "--detail", "1"}, cli::kUsage},
        {{"diagram", "K21", "--output", svg, "--ics", svg, "--row", "1"}, cli::kUsage},
        {{"diagram", "--query", "甲城", "乙城", "--from", "中城", "--output", svg}, cli::kUsage},
        {{"query", "甲城", "乙城", "--output", svg}, cli::kUsage}, // only diagrams draw
        {{"train", "K21", "--query"}, cli::kUsage},
    };
    for (const Case& c : cases) {
        // The data file is appended here to a copy, which keeps the table down to the words under
        // test. Each case has at least two words, as the failure message reads words[1].
        std::vector<std::string> words = c.words;
        words.insert(words.end(), {"--data", data});
        EXPECT_EQ(run(words), c.status) << c.words[1] << " " << err.str();
        EXPECT_FALSE(err.str().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(svg));
}

TEST_F(CliDiagram, AMissingRendererModuleIsToldBeforeAnythingIsDrawn) {
    const std::string data = network.dataFile().string();
    const QString svg = file("k21.svg");
    // file() has just created this directory, so it exists but holds no renderer module.
    moduleDir = dir;
    EXPECT_EQ(run({"diagram", "K21", "--output", svg.toStdString(), "--data", data}), cli::kBadData);
    EXPECT_NE(err.str().find("mocheng_diagram.so"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(QFile::exists(svg));
}

} // namespace
} // namespace mocheng::diagram

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no Qt. Returning here lets it work where QGuiApplication, which ends
    // the process if it can load no platform plugin, could not start.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // Has to exist before any test draws text, because Qt's fonts need it, and to outlive
    // RUN_ALL_TESTS. It comes after InitGoogleTest, which takes its own flags out of argv.
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
