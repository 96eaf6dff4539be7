// The stage drawing: where objects land, how they look, and that redraws reuse buttons.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include "qt_suite.h"

#include "stage/stage_button.h"
#include "stage/stage_colors.h"
#include "stage/stage_view.h"

using vok::stage::StageButton;
using vok::stage::StageScene;
using vok::stage::StageView;

namespace {

// The name also serves as the caption. Fields not set here keep their defaults, and tests change
// those they need on the returned object.
vok::StageObject object(const std::string& name, double x, double y, int color = 32) {
    vok::StageObject o;
    o.name = name;
    o.caption = name;
    o.x = x;
    o.y = y;
    o.color = color;
    return o;
}

// The order of the vector is the stacking order, with later objects on top. Taking it by value
// lets callers move a large crowd in.
StageScene scene_of(std::vector<vok::StageObject> objects, bool botlight = false) {
    StageScene scene;
    scene.objects = std::move(objects);
    scene.botlight = botlight;
    return scene;
}

// Whole-number halving drops a half pixel, which is why positions are compared with a tolerance of
// one.
QPoint centre_of(const QWidget& widget) {
    const QRect g = widget.geometry();
    return {g.x() + g.width() / 2, g.y() + g.height() / 2};
}

}  // namespace

// Each test makes its own StageView. Only those that depend on a later resize also show it.
class Stage : public QObject {
    Q_OBJECT
  private slots:
    void colours_data();
    void colours();
    void mapping_data();
    void mapping();
    void hiddenObjectsGetNoButton();
    void itemsAreGreyedWithTheArrow();
    void botlightLightsThePressedColour();
    void resizePlacesObjectsAnew();
    void redrawReusesButtons();
    void failedPictureIsReportedAndTextShown();
    void tinyCanvasDrawsOnceItHasRoom();
    void aCrowdShowsItsTopmostObjects();
};

void Stage::colours_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("30") << 30 << "#3a3a3a"
                        << "#6b6b6b";
    // The pressed colour takes each channel a quarter of the way to 255 and drops the fraction.
    // Red 0xd8 is 216, and 216 + 39 / 4 = 225.75 becomes 225, or 0xe1.
    QTest::newRow("31") << 31 << "#d84040"
                        << "#e16f6f";
    QTest::newRow("32") << 32 << "#0e7a30"
                        << "#4a9b63";
    QTest::newRow("33") << 33 << "#c9a227"
                        << "#d6b95d";
    QTest::newRow("34") << 34 << "#2a5db0"
                        << "#5f85c3";
    QTest::newRow("35") << 35 << "#8e44ad"
                        << "#aa72c1";
    QTest::newRow("36") << 36 << "#1f8a8a"
                        << "#57a7a7";
    QTest::newRow("37") << 37 << "#5a5a5a"
                        << "#838383";
    // Codes on either side of 30 to 37 fall back to the green of code 32.
    QTest::newRow("out of range") << 99 << "#0e7a30"
                                  << "#4a9b63";
    QTest::newRow("below range") << 29 << "#0e7a30"
                                 << "#4a9b63";
}

void Stage::colours() {
    QFETCH(int, code);
    QFETCH(QString, background);
    QFETCH(QString, pressed);
    QCOMPARE(vok::stage::_color_code_to_hex(code), background);
    QCOMPARE(vok::stage::_brighten(background), pressed);
    // White has no room left to brighten and must not run past 255. An amount of 1.0 takes even
    // black all the way to white.
    QCOMPARE(vok::stage::_brighten("#ffffff"), QString("#ffffff"));
    QCOMPARE(vok::stage::_brighten("#000000", 1.0), QString("#ffffff"));
}

void Stage::mapping_data() {
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QPointF>("stage_point");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("480x360 centre") << QSize(480, 360) << QPointF(0, 0) << QPoint(240, 180);
    // The origin is the centre of the canvas and y points up, so (100, 50) gives 240 + 100 = 340
    // and 180 - 50 = 130.
    QTest::newRow("480x360 one unit one pixel")
        << QSize(480, 360) << QPointF(100, 50) << QPoint(340, 130);
    QTest::newRow("480x360 right edge") << QSize(480, 360) << QPointF(240, 0) << QPoint(480, 180);
    QTest::newRow("480x360 top edge") << QSize(480, 360) << QPointF(0, 180) << QPoint(240, 0);
    // Each axis scales by itself: 960 / 480 gives two pixels a unit across, so 480 + 2 * 100 =
    // 680, while y stays at one pixel a unit.
    QTest::newRow("960x360 x stretched") << QSize(960, 360) << QPointF(100, 0) << QPoint(680, 180);
    QTest::newRow("960x360 y not") << QSize(960, 360) << QPointF(0, -90) << QPoint(480, 270);
    // The centre of an odd canvas is cut to whole pixels, 251 / 2 to 125. An uncut 125.5 would be
    // rounded up to 126 by toPoint().
    QTest::newRow("odd canvas centre") << QSize(251, 301) << QPointF(0, 0) << QPoint(125, 150);
}

void Stage::mapping() {
    QFETCH(QSize, canvas);
    QFETCH(QPointF, stage_point);
    QFETCH(QPoint, pixel);
    StageView view;
    view.resize(canvas);
    // The conversion is checked alone first, then through a drawn button, so a failure tells a
    // wrong mapping from a wrong placement.
    QCOMPARE(view.to_pixels(stage_point.x(), stage_point.y()).toPoint(), pixel);
    view.render_bots(scene_of({object("a", stage_point.x(), stage_point.y())}));
    StageButton* button = view._bot_widgets().value("a");
    QVERIFY(button);
    QVERIFY2((centre_of(*button) - pixel).manhattanLength() <= 1, "anchored at its centre");
}

void Stage::hiddenObjectsGetNoButton() {
    StageView view;
    view.resize(480, 360);
    vok::StageObject hidden = object("ghost", 0, 0);
    hidden.hidden = true;
    view.render_bots(scene_of({object("a", 0, 0), hidden}));
    // The hidden object is missing from the map altogether; it does not get an invisible button.
    QCOMPARE(view._bot_widgets().keys(), QList<QString>{"a"});
}

void Stage::itemsAreGreyedWithTheArrow() {
    StageView view;
    view.resize(480, 360);
    vok::StageObject item = object("rock", 0, 0);
    item.clickable = false;
    view.render_bots(scene_of({item, object("go", 50, 0)}));
    // Both clicks below are counted by this one spy: it must stay at 0 after the item and reach 1
    // after the button.
    QSignalSpy clicks(&view, &StageView::bot_clicked);
    StageButton* rock = view._bot_widgets().value("rock");
    QVERIFY(!rock->isEnabled());
    QCOMPARE(rock->cursor().shape(), Qt::ArrowCursor);
    // A disabled widget does not act on mouse events, so the click on the item must not reach the
    // program.
    QTest::mouseClick(rock, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);
    StageButton* go = view._bot_widgets().value("go");
    QCOMPARE(go->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(go, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), QString("go"));
    // The signal carries the stage x of the object, 50, and not its pixel position, which would be
    // 290.
    QCOMPARE(clicks.at(0).at(1).toDouble(), 50.0);
}

void Stage::botlightLightsThePressedColour() {
    StageView view;
    view.resize(480, 360);
    view.render_bots(scene_of({object("a", 0, 0, 31)}, true));
    QCOMPARE(view._bot_widgets().value("a")->look().pressed, QColor("#e16f6f"));
    // With the light off, the pressed colour equals the background, so pressing does not change
    // the look.
    view.render_bots(scene_of({object("a", 0, 0, 31)}, false));
    QCOMPARE(view._bot_widgets().value("a")->look().pressed, QColor("#d84040"));
}

void Stage::resizePlacesObjectsAnew() {
    StageView view;
    view.resize(480, 360);
    // Qt holds back the resize event of a hidden widget until it is shown, so without this the
    // later resize would not reach the view in time.
    view.show();
    view.render_bots(scene_of({object("a", 100, 0)}));
    view.resize(960, 360);
    // No new render call was made: the view places the scene it already has. At two pixels a unit,
    // 480 + 200 gives 680.
    QVERIFY((centre_of(*view._bot_widgets().value("a")) - QPoint(680, 180)).manhattanLength() <= 1);
}

void Stage::redrawReusesButtons() {
    StageView view;
    view.resize(480, 360);
    view.render_bots(scene_of({object("a", 0, 0), object("b", 10, 10)}));
    StageButton* a = view._bot_widgets().value("a");
    view.render_bots(scene_of({object("a", 20, 0), object("b", 10, 10)}));
    // The pointers are compared, so `a` must be the same widget, moved, and not a new one with the
    // same name.
    QCOMPARE(view._bot_widgets().value("a"), a);
    view.render_bots(scene_of({object("b", 10, 10)}));
    QCOMPARE(view._bot_widgets().size(), 1);
    // The button of the removed `a` leaves the map but stays a child of the view, hidden, ready to
    // be used again.
    QCOMPARE(view.findChildren<StageButton*>().size(), 2);
    int visible = 0;
    // The view is never shown here, so isVisible() would be false for both buttons. isVisibleTo()
    // asks whether a button would show along with its view.
    for (StageButton* button : view.findChildren<StageButton*>())
        visible += button->isVisibleTo(&view);
    QCOMPARE(visible, 1);
}

void Stage::failedPictureIsReportedAndTextShown() {
    QTemporaryDir folder;
    StageView view;
    view.resize(480, 360);
    QSignalSpy notices(&view, &StageView::picture_failed);
    vok::StageObject cat = object("cat", 0, 0);
    cat.caption = "猫";
    cat.image = "cat.png";
    StageScene scene = scene_of({cat});
    // The image name is relative, so it is looked for in this folder, which is empty.
    scene.picture_folder = folder.path();
    view.render_bots(scene);
    QCOMPARE(notices.count(), 1);
    // The first line names the button and the picture as the program wrote it; the second gives
    // the loader's reason with the full path.
    QCOMPARE(notices.at(0).at(0).toString(),
             "[按钮 cat] 贴图加载失败，已回退为纯文字: cat.png\n  原因: 文件不存在: " +
                 folder.path() + "/cat.png");
    QVERIFY(view._bot_widgets().value("cat")->look().picture.isNull());
    QCOMPARE(view._bot_widgets().value("cat")->look().caption, QString("猫"));
}

void Stage::tinyCanvasDrawsOnceItHasRoom() {
    StageView view;
    view.resize(5, 5);
    view.show();
    view.render_bots(scene_of({object("a", 0, 0)}));
    // A canvas of 5 by 5 leaves no room to draw, so no button is made, but the scene is
    // remembered. The resize below draws it without another render call.
    QVERIFY(view._bot_widgets().isEmpty());
    view.resize(480, 360);
    QVERIFY(view._bot_widgets().contains("a"));
}

VOK_QT_TEST(Stage)
#include "stage_view_test.moc"

void Stage::aCrowdShowsItsTopmostObjects() {
    StageView view;
    view.resize(480, 360);
    QSignalSpy left_out(&view, &StageView::objects_left_out);
    // Three objects over the limit, so exactly o0, o1 and o2 at the bottom must give way and o3 is
    // the lowest one drawn.
    const std::size_t visible = StageView::MOST_DRAWN + 3;
    std::vector<vok::StageObject> crowd;
    vok::StageObject hidden = object("ghost", 0, 0);
    hidden.hidden = true;
    // The hidden object takes no place among those drawn and is not counted in the notice either.
    crowd.push_back(hidden);
    for (std::size_t i = 0; i < visible; ++i)
        crowd.push_back(object(QStringLiteral("o%1").arg(i).toStdString(), 0, 0));
    view.render_bots(scene_of(std::move(crowd)));

    QCOMPARE(std::size_t(view._bot_widgets().size()), StageView::MOST_DRAWN);
    QVERIFY2(!view._bot_widgets().contains("o2"), "the lowest objects are left out");
    QVERIFY(view._bot_widgets().contains("o3"));
    QVERIFY(view._bot_widgets().contains(QStringLiteral("o%1").arg(visible - 1)));
    QCOMPARE(left_out.count(), 1);
    // The signal reports how many visible objects the scene has, not how many were left out.
    QCOMPARE(left_out.at(0).at(0).value<qsizetype>(), qsizetype(visible));
    // A small scene afterwards clears the whole crowd and raises no further notice.
    view.render_bots(scene_of({object("a", 0, 0)}));
    QCOMPARE(view._bot_widgets().keys(), QList<QString>{"a"});
    QCOMPARE(left_out.count(), 1);
}
