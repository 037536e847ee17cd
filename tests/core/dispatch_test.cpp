// The window procedure's routes, the message pump's input copies and the loops, on
// forms and controls of the headless host.
#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace {

// The main form (id 0), two labels (ids 1 and 2) and a canvas (id 3).
ControlRecord Form;
ControlRecord Label1;
ControlRecord Label2;
ControlRecord Canvas;

// Builds the same window tree for each test, then drives the window procedure either directly
// through Send or by way of the message pump, and checks the recorded handler calls. The labels
// get no recorders, so ids 1 and 2 stand for records that exist but have no handler.
class DispatchTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    MakeForm(Form);
    // CreateLabel, CreateCanvas, SetCaption and ApplyPosition take no record: they act on
    // CurrentObject, so it must be set before each group of calls.
    CurrentObject = &Form;
    SetCaption("dispatch");
    // Ids follow the order of creation, so these two must come after the form and before the
    // canvas to become 1 and 2.
    for (ControlRecord* r : {&Label1, &Label2}) {
      CurrentObject = r;
      CreateLabel();
      r->Width = 40;
      r->Height = 20;
      // Puts the labels below the canvas, which ends at y = 30 + 60 = 90, so that they cover none
      // of the points pressed in the tests.
      r->Y = 200;
      ApplyPosition();
    }
    CurrentObject = &Canvas;
    CreateCanvas();
    Canvas.X = 20;
    Canvas.Y = 30;
    Canvas.Width = 100;
    Canvas.Height = 60;
    ApplyPosition();
    // The tests write the canvas's id as a literal 3, so a change in the creation order has to
    // stop them here.
    ASSERT_EQ(Canvas.ControlId, 3);
    RecordEverySlot(Form);
    RecordEverySlot(Canvas);
    // Messages left over from creating and placing the windows are handled and their calls
    // dropped, so each test counts from an empty list.
    Pump();
    Calls.clear();
  }

  // SendMessageA runs the window procedure at once and returns its result. It bypasses
  // HandleMessage, so no input copy is made and the test has to put the id into wParam itself.
  static LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(Form.Handle, message, wParam, lParam);
  }
};

// ---------------------------------------------------------------------------
// HandleMessage's input copies.

struct Posted {
  bool any;
  MSG msg;
};

// A keyboard or mouse message posted to the main window (paints of its children are
// left alone).
Posted TakePostedToMainWindow() {
  Posted p = {};
  // PM_REMOVE takes the message off the queue, so a copy found in one pass of a loop cannot be
  // mistaken for the copy of the next.
  p.any = PeekMessageA(&p.msg, MainWindow, WM_KEYFIRST, WM_MOUSELAST, PM_REMOVE) != 0;
  return p;
}

TEST_F(DispatchTest, ControlInputIsCopiedToTheMainWindowWithItsId) {
  const UINT copied[] = {WM_KEYDOWN,       WM_KEYUP,       WM_MOUSEMOVE, WM_LBUTTONDOWN,  WM_LBUTTONUP,
                         WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
  for (UINT message : copied) {
    // HandleMessage works on the global CurrentMessage, so filling it by hand tests one message
    // without a loop around it.
    CurrentMessage = {Canvas.Handle, message, MK_LBUTTON, MAKELPARAM(5, 6), 0, {}};
    HandleMessage();
    const Posted p = TakePostedToMainWindow();
    ASSERT_TRUE(p.any) << std::hex << message;
    EXPECT_EQ(p.msg.message, message);
    // The copy carries the control's id in the high word of wParam and keeps the original low
    // word: MK_LBUTTON is 1, so id 3 gives 0x00030001.
    EXPECT_EQ(p.msg.wParam, MAKEWPARAM(MK_LBUTTON, 3));
    // The point is not converted: it stays relative to the canvas although the copy goes to the
    // main window.
    EXPECT_EQ(p.msg.lParam, MAKELPARAM(5, 6));
  }
}

TEST_F(DispatchTest, OtherInputAndInputWithoutAnIdIsNotCopied) {
  // A child of the form that was never registered, so there is no id a copy could carry.
  const HWND noRecord =
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, Form.Handle, nullptr, AppInstance, nullptr);
  const struct {
    const char* what;
    HWND window;
    UINT message;
  } cases[] = {
      {"WM_CHAR", Canvas.Handle, WM_CHAR},
      {"WM_SYSKEYDOWN", Canvas.Handle, WM_SYSKEYDOWN},
      {"WM_MBUTTONDOWN", Canvas.Handle, WM_MBUTTONDOWN},
      {"WM_MOUSEWHEEL", Canvas.Handle, WM_MOUSEWHEEL},
      {"the main window itself", Form.Handle, WM_LBUTTONDOWN},
      {"a window without a record", noRecord, WM_LBUTTONDOWN},
  };
  for (const auto& c : cases) {
    // Input of the main window itself is among the cases because it reaches the form's handlers
    // without help; a copy would run them a second time.
    CurrentMessage = {c.window, c.message, 0, 0, 0, {}};
    HandleMessage();
    EXPECT_FALSE(TakePostedToMainWindow().any) << c.what;
  }
}

// A control becomes id 0 only when it is created before any form, here in a window of
// the class made directly.
TEST_F(WindowFixture, InputOfARecordWithIdZeroIsNotCopied) {
  static ControlRecord first;
  static ControlRecord form;
  // The label needs a parent before any form exists. Making this window directly, without
  // CreateForm, uses up no id, which leaves 0 for the label.
  first.Parent =
      CreateWindowExA(0, AppClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, AppInstance, nullptr);
  CurrentObject = &first;
  CreateLabel();
  CurrentObject = &form;
  CreateForm();
  ASSERT_EQ(first.ControlId, 0);
  ASSERT_EQ(form.ControlId, 1);
  // The main window is the first form made, whatever its id: here the form has id 1 and the label
  // id 0.
  ASSERT_EQ(MainWindow, form.Handle);
  // A copy for id 0 would have a high word of 0, just like the main window's own uncopied input,
  // and the two could not be told apart.
  CurrentMessage = {first.Handle, WM_LBUTTONDOWN, 0, 0, 0, {}};
  HandleMessage();
  EXPECT_FALSE(TakePostedToMainWindow().any);
}

TEST_F(DispatchTest, AClickOnACanvasReachesTheCanvasAndItsCopyTheCanvasHandlers) {
  const w32x::HeadlessSurface* surface = SurfaceOf("dispatch");
  ASSERT_NE(surface, nullptr);
  // The point is given in the form: the canvas starts at (20, 30), so (25, 40) is (5, 10) inside
  // it.
  Click(*surface, 25, 40);
  // The canvas itself took the click (STN_CLICKED: OnClick), the copy went through the
  // main window to the canvas's OnMouseDown and OnMouseUp with the canvas as Sender.
  const auto clicks = CallsOf(kOnClick);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].context.Sender, Canvas.Handle);
  EXPECT_EQ(clicks[0].context.NotifyCode, STN_CLICKED);
  // The press reaches OnMouseDown twice: through the form's WM_PARENTNOTIFY (WParam 0,
  // the point in the form) and through the copy (the mouse-key flags without the id,
  // the point in the canvas).
  const auto downs = CallsOf(kOnMouseDown);
  ASSERT_EQ(downs.size(), 2u);
  for (const HandlerCall& c : downs) {
    EXPECT_EQ(c.context.Sender, Canvas.Handle);
    EXPECT_EQ(c.context.Message, static_cast<uint32_t>(WM_LBUTTONDOWN));
  }
  // The parent notification is sent during the press, while the copy is posted and waits its turn
  // in the queue, so the notification's call comes first.
  EXPECT_EQ(downs[0].context.WParam, 0u);
  EXPECT_EQ(downs[0].context.LParam, MAKELPARAM(25, 40));
  EXPECT_EQ(downs[1].context.WParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(downs[1].context.LParam, MAKELPARAM(5, 10));
  // Only one call here, since Windows sends WM_PARENTNOTIFY for a button press but not for its
  // release; the copy is the sole source.
  const auto ups = CallsOf(kOnMouseUp);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].context.Sender, Canvas.Handle);
}

TEST_F(DispatchTest, InputOverTheMainFormCallsItsHandlersOnce) {
  const w32x::HeadlessSurface* surface = SurfaceOf("dispatch");
  ASSERT_NE(surface, nullptr);
  // Right of the canvas, which ends at x = 120, and above the labels, which start at y = 200, so
  // the form itself takes the press.
  Click(*surface, 300, 150);
  const auto downs = CallsOf(kOnMouseDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].context.Sender, Form.Handle);
  EXPECT_EQ(downs[0].context.LParam, MAKELPARAM(300, 150));
  EXPECT_TRUE(CallsOf(kOnClick).empty());
}

TEST_F(DispatchTest, InputToASecondFormReachesItAndTheMainForm) {
  static ControlRecord second;
  MakeForm(second);
  CurrentObject = &second;
  SetCaption("second");
  RecordEverySlot(second);
  Pump();
  Calls.clear();
  const w32x::HeadlessSurface* surface = SurfaceOf("second");
  ASSERT_NE(surface, nullptr);
  host_->InjectKey(surface->id, 'A', true);
  Pump();
  const auto keys = CallsOf(kOnKeyDown);
  // The direct message is dispatched first and the posted copy follows, hence the order of the two
  // senders below.
  ASSERT_EQ(keys.size(), 2u);
  // Its own WM_KEYDOWN (high word 0) names the main form; the copy names it by its id.
  EXPECT_EQ(keys[0].context.Sender, Form.Handle);
  EXPECT_EQ(keys[1].context.Sender, second.Handle);
  // The id has been removed from the high word, so a handler sees the plain key code in both
  // calls.
  EXPECT_EQ(keys[1].context.WParam, static_cast<WPARAM>('A'));
}

// ---------------------------------------------------------------------------
// The routes.

TEST_F(DispatchTest, ColourRouteAnswersWithTheControlsBrushAndColours) {
  const HBRUSH brush = CreateSolidBrush(0x00336699);
  Canvas.BackBrush = brush;
  Canvas.TextColor = 0x00112233;
  const HDC dc = GetDC(Canvas.Handle);
  // A new DC is OPAQUE already; starting from TRANSPARENT makes the check below show that the
  // route sets the mode.
  SetBkMode(dc, TRANSPARENT);
  // The seven WM_CTLCOLOR messages have consecutive numbers, so the loop covers the whole group.
  for (UINT message = WM_CTLCOLORMSGBOX; message <= WM_CTLCOLORSTATIC; ++message) {
    EXPECT_EQ(Send(message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Canvas.Handle)),
              reinterpret_cast<LRESULT>(brush));
  }
  EXPECT_EQ(GetTextColor(dc), 0x00112233u);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  // The test sets no background colour on the record: the route takes it from the brush, so text
  // background and fill match.
  EXPECT_EQ(GetBkColor(dc), 0x00336699u);
  // With a brush the route answers by itself, and OnMessage never sees the message.
  EXPECT_TRUE(Calls.empty());
  ReleaseDC(Canvas.Handle, dc);
}

TEST_F(DispatchTest, ColourRouteWithoutABrushSetsOnlyTheTextColourAndGoesOn) {
  Canvas.TextColor = 0x00112233;
  const HDC dc = GetDC(Canvas.Handle);
  // Default processing may overwrite the colour afterwards, so the DC's final state would prove
  // nothing; the recording keeps the order of the calls.
  w32x::StartDcRecording(dc);
  Send(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Canvas.Handle));
  // The text colour is set before the form's OnMessage is offered the message (and
  // default processing, which sets colours of its own, follows).
  const auto lines = w32x::StopDcRecording(dc);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "SetTextColor(0x00112233)");
  EXPECT_EQ(CallsOf(kOnMessage, WM_CTLCOLORSTATIC).size(), 1u);
  // A record that is not a child (the form itself) is not coloured at all.
  Form.BackBrush = CreateSolidBrush(0x00336699);
  Form.TextColor = 0x00445566;
  w32x::StartDcRecording(dc);
  EXPECT_NE(Send(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Form.Handle)),
            reinterpret_cast<LRESULT>(Form.BackBrush));
  for (const std::string& line : w32x::StopDcRecording(dc)) EXPECT_NE(line, "SetTextColor(0x00445566)");
  // Calls was not cleared in between: one entry is from the canvas's message and one from the
  // form's.
  EXPECT_EQ(CallsOf(kOnMessage, WM_CTLCOLORSTATIC).size(), 2u);
  ReleaseDC(Canvas.Handle, dc);
}

TEST_F(DispatchTest, KeyboardAndMouseMessagesGoToTheSlotOfTheIdInTheHighWord) {
  const struct {
    UINT message;
    const char* slot;
  } cases[] = {
      {WM_MOUSEMOVE, kOnMouseMove}, {WM_LBUTTONDOWN, kOnMouseDown},  {WM_RBUTTONDOWN, kOnMouseDown},
      {WM_LBUTTONUP, kOnMouseUp},   {WM_RBUTTONUP, kOnMouseUp},      {WM_KEYDOWN, kOnKeyDown},
      {WM_KEYUP, kOnKeyUp},         {WM_LBUTTONDBLCLK, kOnDblClick}, {WM_RBUTTONDBLCLK, kOnDblClick},
      {0x00010201, kOnMouseDown},  // only the low 16 bits are compared
  };
  for (const auto& c : cases) {
    Calls.clear();
    // MAKEWPARAM(0x41, 3) is 0x00030041: the 3 picks the canvas, and the handler is given only
    // 0x41.
    EXPECT_EQ(Send(c.message, MAKEWPARAM(0x41, 3), MAKELPARAM(7, 8)), 0);
    ASSERT_EQ(Calls.size(), 1u) << std::hex << c.message;
    EXPECT_EQ(Calls[0].slot, c.slot);
    EXPECT_EQ(Calls[0].context.Sender, Canvas.Handle);
    // The handler gets the message number uncut. For 0x00010201 the low half, 0x0201, is
    // WM_LBUTTONDOWN and picks the slot, but the context still holds 0x00010201.
    EXPECT_EQ(Calls[0].context.Message, c.message);
    EXPECT_EQ(Calls[0].context.WParam, 0x41u);
    EXPECT_EQ(Calls[0].context.LParam, MAKELPARAM(7, 8));
  }
}

TEST_F(DispatchTest, InputWithoutARecordOrHandlerIsHandledWithoutDefaultProcessing) {
  // Id 1 is a label without handlers, and the others have no record. The id is not masked on this
  // route: 4096 cut to twelve bits would be 0, and the form's recorder would show up in Calls.
  for (WORD id : {WORD{1}, WORD{77}, WORD{4095}, WORD{4096}, WORD{0xFFFF}}) {
    EXPECT_EQ(Send(WM_LBUTTONDOWN, MAKEWPARAM(0, id), 0), 0) << id;
  }
  EXPECT_TRUE(Calls.empty());
}

TEST_F(DispatchTest, DestroyingAnyFormEndsTheLoopWithCodeZero) {
  static ControlRecord second;
  MakeForm(second);
  // Destroying a form that is not the main one is enough. The quit is already pending when the
  // loop starts, so the loop returns although the main form still exists.
  DestroyWindow(second.Handle);
  EXPECT_EQ(RunMessageLoop(), 0);
}

TEST_F(DispatchTest, SizeRestoredRefreshesTheGeometryAndCallsOnResize) {
  const HWND bar = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 200, 300, 20, Form.Handle, nullptr,
                                   AppInstance, nullptr);
  Form.StatusBar = bar;
  // Deliberately wrong values, so that the checks can tell a refreshed record from an untouched
  // one.
  Form.X = -5;
  Form.Width = 1;
  for (WPARAM type : {WPARAM{SIZE_RESTORED}, WPARAM{SIZE_MAXIMIZED}}) {
    Calls.clear();
    EXPECT_EQ(Send(WM_SIZE, type, MAKELPARAM(472, 293)), 0);
    EXPECT_EQ(Form.X, 80);
    // The width is the window's own 480 and not the 472 from lParam, so the geometry is read back
    // from the window and the message's size goes only to the handler.
    EXPECT_EQ(Form.Width, 480);
    RECT r;
    GetWindowRect(bar, &r);
    // The bar was created 300 wide. The route gives it a zero size, which a real status bar
    // replaces with its own; this plain STATIC keeps it.
    EXPECT_EQ(r.right - r.left, 0);
    const auto resizes = CallsOf(kOnResize);
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_EQ(resizes[0].context.Sender, Form.Handle);
    EXPECT_EQ(resizes[0].context.WParam, type);
    EXPECT_EQ(resizes[0].context.LParam, MAKELPARAM(472, 293));
    // The route leaves the global ReadObject on the form, so a selection made before a resize must
    // not be relied on after it.
    EXPECT_EQ(ReadObject, &Form);
  }
}

TEST_F(DispatchTest, OtherSizeTypesGoToOnMessageWithoutARefresh) {
  for (WPARAM type : {WPARAM{SIZE_MINIMIZED}, WPARAM{SIZE_MAXSHOW}, WPARAM{SIZE_MAXHIDE}}) {
    Calls.clear();
    // A refresh would replace this value with the window's real position, so finding -5 again
    // shows that none took place.
    Form.X = -5;
    Send(WM_SIZE, type, 0);
    EXPECT_EQ(Form.X, -5);
    EXPECT_TRUE(CallsOf(kOnResize).empty());
    EXPECT_EQ(CallsOf(kOnMessage, WM_SIZE).size(), 1u);
  }
}

TEST_F(DispatchTest, PaintOfTheFormsOwnWindowRunsOnPaintOnTheBeginPaintDc) {
  InvalidateRect(Form.Handle, nullptr, TRUE);
  // UpdateWindow sends WM_PAINT straight to the window procedure, so no pump is needed before the
  // checks.
  UpdateWindow(Form.Handle);
  // The erase that BeginPaint sends went to OnMessage first; OnPaint still finds its
  // own message.
  EXPECT_EQ(CallsOf(kOnMessage, WM_ERASEBKGND).size(), 1u);
  // The nested erase passes through the same global EventContext, so the context has to hold
  // WM_PAINT again when OnPaint runs; this filter would find nothing otherwise.
  const auto paints = CallsOf(kOnPaint, WM_PAINT);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0].context.Sender, Form.Handle);
  EXPECT_NE(paints[0].canvasDc, nullptr);
  // The DC from BeginPaint is valid only until EndPaint, so the global must not keep it after the
  // handler returns.
  EXPECT_EQ(CanvasDc, nullptr);
}

TEST_F(DispatchTest, CloseWithOnCloseKeepsTheWindowOpen) {
  EXPECT_EQ(Send(WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(CallsOf(kOnClose).size(), 1u);
  EXPECT_TRUE(IsWindow(Form.Handle));
  // Without a handler the message goes on to default processing, which destroys the window, and
  // that in turn ends the loop with 0.
  Form.OnClose = nullptr;
  Send(WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(Form.Handle));
  EXPECT_EQ(RunMessageLoop(), 0);
}

TEST_F(DispatchTest, ShowWindowCallsOnShowOnlyWhenShowing) {
  EXPECT_EQ(Send(WM_SHOWWINDOW, TRUE, 0), 0);
  EXPECT_EQ(CallsOf(kOnShow).size(), 1u);
  Calls.clear();
  Send(WM_SHOWWINDOW, FALSE, 0);
  EXPECT_TRUE(Calls.empty());  // not even OnMessage
}

TEST_F(DispatchTest, CanvasPaintsOnItsParentsDrawItemWithTheItemDc) {
  InvalidateRect(Canvas.Handle, nullptr, TRUE);
  UpdateWindow(Canvas.Handle);
  // The canvas is an owner-drawn control: its own WM_PAINT makes it send WM_DRAWITEM to the form,
  // which is why OnPaint sees that message and not WM_PAINT.
  const auto paints = CallsOf(kOnPaint, WM_DRAWITEM);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0].context.Sender, Canvas.Handle);
  EXPECT_EQ(paints[0].context.WParam, 3u);
  // lParam points to the sender's DRAWITEMSTRUCT, which need not outlive the call, so the recorded
  // pointer is compared and never followed.
  EXPECT_NE(paints[0].context.LParam, 0);
  EXPECT_NE(paints[0].canvasDc, nullptr);
  EXPECT_EQ(CanvasDc, nullptr);
}

TEST_F(DispatchTest, DrawItemRouteResults) {
  DRAWITEMSTRUCT item = {ODT_STATIC, 3, 0, ODA_DRAWENTIRE, 0, Canvas.Handle, GetDC(Canvas.Handle), {0, 0, 100, 60}, 0};
  // TRUE tells the sender that the item was drawn.
  EXPECT_EQ(Send(WM_DRAWITEM, 3, reinterpret_cast<LPARAM>(&item)), TRUE);
  const auto paints = CallsOf(kOnPaint, WM_DRAWITEM);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0].canvasDc, item.hDC);
  EXPECT_EQ(paints[0].context.LParam, reinterpret_cast<LPARAM>(&item));
  ReleaseDC(Canvas.Handle, item.hDC);

  // A menu item and an id that does not match go to the form's OnMessage; a control
  // without OnPaint gets default processing.
  Calls.clear();
  item.CtlType = ODT_MENU;
  Send(WM_DRAWITEM, 3, reinterpret_cast<LPARAM>(&item));
  item.CtlType = ODT_STATIC;
  // Id 2 belongs to a label, but CtlID still says 3: wParam and the structure must agree before a
  // control is looked up.
  Send(WM_DRAWITEM, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(CallsOf(kOnMessage, WM_DRAWITEM).size(), 2u);
  Calls.clear();
  item.hwndItem = Label1.Handle;
  item.CtlID = 1;
  Send(WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&item));
  // Label1 was found but has no OnPaint, and the message is then not offered to the form's
  // OnMessage either.
  EXPECT_TRUE(Calls.empty());
}

TEST_F(DispatchTest, NotifyClickCallsOnClickOfTheMaskedId) {
  NMHDR header = {Canvas.Handle, 3, NM_CLICK};
  EXPECT_EQ(Send(WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&header)), 0);
  // On this route the id is masked: 4096 + 3 is 0x1003, and its low twelve bits give 3, the canvas
  // again.
  header.idFrom = 4096 + 3;
  Send(WM_NOTIFY, 4096 + 3, reinterpret_cast<LPARAM>(&header));
  const auto clicks = CallsOf(kOnClick);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].context.Sender, Canvas.Handle);
  // NM_CLICK is an unsigned code counted down from zero; NotifyCode holds it as the signed value
  // -2.
  EXPECT_EQ(clicks[0].context.NotifyCode, -2);
}

TEST_F(DispatchTest, OtherNotificationsGoToOnMessageAndLeaveNotifyCode) {
  // A marker value: if it is still there at the end, the route wrote NotifyCode for neither
  // notification.
  EventContext.NotifyCode = 55;
  NMHDR header = {Canvas.Handle, 3, NM_DBLCLK};
  Send(WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&header));
  header.code = NM_CLICK;
  Send(WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&header));  // wParam differs from idFrom
  EXPECT_EQ(CallsOf(kOnMessage, WM_NOTIFY).size(), 2u);
  EXPECT_TRUE(CallsOf(kOnClick).empty());
  EXPECT_EQ(EventContext.NotifyCode, 55);
}

TEST_F(DispatchTest, CommandFromAControlCallsOnClickForEveryCodeButOne) {
  const LPARAM control = reinterpret_cast<LPARAM>(Canvas.Handle);
  for (WORD code : {WORD{STN_CLICKED}, WORD{EN_CHANGE}, WORD{LBN_DBLCLK}}) {
    Calls.clear();
    EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(3, code), control), 0);
    const auto clicks = CallsOf(kOnClick);
    ASSERT_EQ(clicks.size(), 1u) << code;
    EXPECT_EQ(clicks[0].context.Sender, Canvas.Handle);
    EXPECT_EQ(clicks[0].context.NotifyCode, code);
  }
  Calls.clear();
  // Code 1 is the exception: neither OnClick nor OnMessage runs, yet NotifyCode is still updated,
  // unlike with an unhandled WM_NOTIFY.
  Send(WM_COMMAND, MAKEWPARAM(3, 1), control);
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(EventContext.NotifyCode, 1);
}

int MenuClicks = 0;
HWND MenuSender = nullptr;
// Has the shape of a menu handler: no parameters, with the sender read from the global
// EventContext.
void CountMenuClick() {
  ++MenuClicks;
  MenuSender = EventContext.Sender;
}

TEST_F(DispatchTest, MenuCommandsCallTheItemsHandler) {
  static MenuItemRecord item;
  // The item's handler is stored as an integer in dwItemData, so it must be a plain function of
  // the type the route casts it back to.
  item.dwItemData = reinterpret_cast<ULONG_PTR>(CountMenuClick);
  const int32_t id = RegisterTableEntry(TableEntryKind::MenuItem, &item);
  // Menu items and controls share one table and one run of ids, so after the form, the labels and
  // the canvas (0 to 3) the item gets 4.
  ASSERT_EQ(id, 4);
  // A menu command's id is the table id plus 1000, here 1004, and an lParam of 0 marks it as
  // coming from a menu.
  EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(1000 + id, 0), 0), 0);
  EXPECT_EQ(MenuClicks, 1);
  EXPECT_EQ(MenuSender, Form.Handle);  // the form that owns the menu bar

  // A menu command never calls a control's OnClick, nor a control command a menu
  // item's handler; ids without an entry call nothing.
  Send(WM_COMMAND, MAKEWPARAM(1000 + 3, 0), 0);
  // Entry 4 is the menu item, but the non-zero lParam says a control sent this, so the kind of the
  // entry has to be checked and not just its number.
  Send(WM_COMMAND, MAKEWPARAM(4, 0), reinterpret_cast<LPARAM>(Canvas.Handle));
  // One below the offset: 999 - 1000 is -1, which must not be used as a table index.
  Send(WM_COMMAND, MAKEWPARAM(999, 0), 0);
  Send(WM_COMMAND, MAKEWPARAM(1000 + 77, 0), 0);
  EXPECT_EQ(MenuClicks, 1);
  EXPECT_TRUE(CallsOf(kOnClick).empty());
}

// A window that keeps the positions set on it, standing in for a scroll bar control.
int ProbePosition = -1;
// Stores the position of each SBM_SETPOS; a test sets ProbePosition to -1 first, so -1 afterwards
// means that none arrived.
LRESULT ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == SBM_SETPOS) ProbePosition = static_cast<int>(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(DispatchTest, ReleasedScrollThumbKeepsItsPosition) {
  WNDCLASSEXA probe = {sizeof probe, 0,       ProbeProc,     0,      0, AppInstance, nullptr, nullptr,
                       nullptr,      nullptr, "ScrollProbe", nullptr};
  ASSERT_NE(RegisterClassExA(&probe), 0);
  const HWND bar =
      CreateWindowExA(0, "ScrollProbe", "", WS_CHILD, 0, 0, 50, 10, Form.Handle, nullptr, AppInstance, nullptr);
  for (UINT message : {UINT{WM_HSCROLL}, UINT{WM_VSCROLL}}) {
    ProbePosition = -1;
    EXPECT_EQ(Send(message, MAKEWPARAM(SB_THUMBPOSITION, 40), reinterpret_cast<LPARAM>(bar)), 0);
    // The position travels in the high word of wParam and has to be set back on the bar, or the
    // thumb would return to its old place on release.
    EXPECT_EQ(ProbePosition, 40);
  }
  ProbePosition = -1;
  Send(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 40), reinterpret_cast<LPARAM>(bar));
  // An lParam of 0 means the window's own scroll bar, so there is no control to send a position
  // to. This message and the SB_LINEDOWN before it go to OnMessage instead.
  Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
  EXPECT_EQ(ProbePosition, -1);
  EXPECT_EQ(CallsOf(kOnMessage, WM_HSCROLL).size(), 2u);
}

TEST_F(DispatchTest, ParentNotifyOfAPressCallsOnMouseDownOfThePressedChild) {
  // A leftover code from an earlier event; the check for 0 below shows that the route clears it.
  EventContext.NotifyCode = 9;
  // wParam names the event and lParam is a point in the form, so the route has to find the child
  // at (25, 40) itself. It passes the event on as the message and leaves WParam 0.
  EXPECT_EQ(Send(WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(25, 40)), 0);
  auto downs = CallsOf(kOnMouseDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].context.Sender, Canvas.Handle);
  EXPECT_EQ(downs[0].context.Message, static_cast<uint32_t>(WM_LBUTTONDOWN));
  EXPECT_EQ(downs[0].context.WParam, 0u);
  EXPECT_EQ(downs[0].context.LParam, MAKELPARAM(25, 40));
  EXPECT_EQ(downs[0].context.NotifyCode, 0);

  // Over no child with a record: the form's own.
  Calls.clear();
  Send(WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(300, 150));
  downs = CallsOf(kOnMouseDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].context.Sender, Form.Handle);
  EXPECT_EQ(downs[0].context.Message, static_cast<uint32_t>(WM_RBUTTONDOWN));

  // Creation and destruction notices go to OnMessage.
  Calls.clear();
  Send(WM_PARENTNOTIFY, WM_CREATE, reinterpret_cast<LPARAM>(Canvas.Handle));
  EXPECT_TRUE(CallsOf(kOnMouseDown).empty());
  EXPECT_EQ(CallsOf(kOnMessage, WM_PARENTNOTIFY).size(), 1u);
}

TEST_F(DispatchTest, DefaultRouteOffersEveryOtherMessageToOnMessage) {
  OnMessageAnswer = 1;
  // A non-zero answer from OnMessage only means handled: the sender gets 0, not the answer.
  EXPECT_EQ(Send(WM_USER + 5, 11, 12), 0);
  auto calls = CallsOf(kOnMessage, WM_USER + 5);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].context.Sender, Form.Handle);
  EXPECT_EQ(calls[0].context.WParam, 11u);
  EXPECT_EQ(calls[0].context.LParam, 12);
  // Not handled: DefWindowProcA answers (WM_GETTEXTLENGTH gives the caption's length).
  OnMessageAnswer = 0;
  EXPECT_EQ(Send(WM_GETTEXTLENGTH, 0, 0), 8);
  OnMessageAnswer = 1;
  // The same message now gives 0 and not 8, so a handled message skips default processing.
  EXPECT_EQ(Send(WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(DispatchTest, MessagesDuringCreationFindNoRecord) {
  static ControlRecord late;
  // Set before the window exists, so a missing call can only mean that no record was found for the
  // window yet. OnMessage therefore cannot be used to react to creation.
  late.OnMessage = MessageRecorder;
  CurrentObject = &late;
  CreateForm();
  EXPECT_TRUE(CallsOf(kOnMessage, WM_CREATE).empty());
  EXPECT_TRUE(CallsOf(kOnMessage, WM_NCCREATE).empty());
}

TEST_F(DispatchTest, AfterAPaintDrawingStatementsDrawNothing) {
  InvalidateRect(Canvas.Handle, nullptr, TRUE);
  UpdateWindow(Canvas.Handle);
  ASSERT_EQ(CanvasDc, nullptr);
  int evaluated = 0;
  // The increment is a probe: a function call would always evaluate its arguments, so DrawPixel
  // has to be a macro that tests CanvasDc first. Side effects in the arguments of a drawing
  // statement are lost outside a paint.
  DrawPixel(Canvas, ++evaluated, 1, 0);
  EXPECT_EQ(evaluated, 0);
}

// ---------------------------------------------------------------------------
// The loops.

TEST_F(DispatchTest, RunMessageLoopReturnsTheQuitCode) {
  PostMessageA(Form.Handle, WM_USER + 1, 0, 0);
  // Windows reports a quit only once no posted messages are left, so the message posted before it
  // is still handled.
  PostQuitMessage(7);
  EXPECT_EQ(RunMessageLoop(), 7);
  EXPECT_EQ(CallsOf(kOnMessage, WM_USER + 1).size(), 1u);
}

TEST_F(DispatchTest, DoEventsHandlesTheQueueAndLeavesAQuitToTheMainLoop) {
  DoEvents();  // an empty queue: back at once
  PostMessageA(Form.Handle, WM_USER + 1, 0, 0);
  PostQuitMessage(3);
  // Its count is checked only after both loops have run, so either may handle it, but it must be
  // handled exactly once.
  PostMessageA(Form.Handle, WM_USER + 2, 0, 0);
  DoEvents();
  EXPECT_EQ(CallsOf(kOnMessage, WM_USER + 1).size(), 1u);
  // DoEvents has to hand the quit on with its code; if it swallowed it, this loop would wait
  // without end.
  EXPECT_EQ(RunMessageLoop(), 3);
  EXPECT_EQ(CallsOf(kOnMessage, WM_USER + 2).size(), 1u);
}

}  // namespace
