#!/usr/bin/env python3
"""Writes the window definitions src/app/windows/*.ui, which the build compiles with uic.

Each window is one form (Initialize, Tarnel, Preview); each page of the main window is a form of
its own (HomePage, VideoSitePage, MusicPage, WallpaperPage, DownloadsPage), which the program
builds into the empty page of the same name in the main window's page tabs.

The windows use absolute geometry, so their layout is easier to keep here as a table of widgets
than in Designer: edit this file and run it again (the .ui files are committed). Control names are
the ones the program addresses; decorative widgets carry names of the same style.
"""

import os
import sys
import xml.etree.ElementTree as ET

WINDOWS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "app", "windows")

HINT_GREY = (0xC0, 0xC0, 0xC0)
VIDEO_HINT = "视频链接/AV号/BV号"

# The look shared by every control of the main window. Text colours of edit boxes, toolbar
# buttons and page tabs are left to the palette, because the program sets them at run time. The
# base font size is the window's font property, so fonts the kit sets on lists keep their size.
MAIN_STYLE = """
* {
    font-family: "Microsoft YaHei", "WenQuanYi Micro Hei", sans-serif;
}
#窗口EX1 {
    background-color: #F4F6FA;
}
QLabel {
    background: transparent;
}
#面板_侧栏 {
    background-color: #FFFFFF;
    border-right: 1px solid #E6E9F0;
}
#标签_侧栏标题 {
    font-size: 24px;
    font-weight: bold;
    color: #1E90FF;
}
#标签_侧栏副标题, #标签_侧栏说明 {
    font-size: 12px;
    color: #909399;
}
#分隔线_侧栏 {
    background-color: #EEF0F4;
}
#工具条_导航 {
    background: transparent;
}
#工具条_导航 QAbstractButton {
    border: none;
    border-radius: 8px;
    background-color: transparent;
    font-size: 15px;
}
#工具条_导航 QAbstractButton:hover {
    background-color: #F2F6FC;
}
#工具条_导航 QAbstractButton:checked, #工具条_导航 QAbstractButton[selected="true"] {
    background-color: #E8F3FF;
    font-weight: bold;
}

QTabWidget::pane {
    border: none;
    border-top: 1px solid #E6E9F0;
    top: -1px;
}
QTabWidget::tab-bar {
    left: 4px;
}
QTabBar::tab {
    background: transparent;
    border: none;
    border-bottom: 3px solid transparent;
    padding: 8px 4px 7px 4px;
    margin-right: 26px;
    font-size: 15px;
}
QTabBar::tab:selected {
    border-bottom-color: #1E90FF;
    font-weight: bold;
}
QTabBar::tab:hover:!selected {
    border-bottom-color: #C6E2FF;
}

QGroupBox {
    background-color: #FFFFFF;
    border: 1px solid #E6E9F0;
    border-radius: 8px;
    margin-top: 0px;
    padding-top: 34px;
    font-size: 14px;
}
QGroupBox::title {
    subcontrol-origin: padding;
    subcontrol-position: top left;
    left: 14px;
    top: 9px;
    padding: 0 0 0 8px;
    border-left: 3px solid #1E90FF;
    color: #303133;
    font-weight: bold;
}
QGroupBox#分组框_视频搜索_分页 {
    padding-top: 0px;
}
QGroupBox#分组框_广告标题 {
    background-color: rgba(0, 0, 0, 96);
    border: none;
    border-radius: 0px;
    padding-top: 0px;
}
QGroupBox#分组框_广告标题::title {
    subcontrol-position: left center;
    left: 12px;
    top: 0px;
    padding: 0px;
    border: none;
    color: #FFFFFF;
    font-weight: normal;
}
QGroupBox#分组框_弹出提示 {
    background-color: #FFFFFF;
    border: 1px solid #DCDFE6;
    border-radius: 8px;
    padding-top: 0px;
}
QGroupBox#分组框_弹出提示::title {
    subcontrol-position: left center;
    left: 54px;
    top: 0px;
    padding: 0px;
    border: none;
    font-weight: normal;
}

QPushButton {
    background-color: #FFFFFF;
    border: 1px solid #DCDFE6;
    border-radius: 5px;
    padding: 0px 8px;
}
QPushButton:hover {
    border-color: #A6D2FF;
    background-color: #F2F8FF;
}
QPushButton:pressed {
    border-color: #1E90FF;
    background-color: #E8F3FF;
}
QPushButton:disabled {
    background-color: #F5F7FA;
    border-color: #E4E7ED;
}
#按钮_视频解析_解析, #按钮_视频搜索_搜索, #按钮_视频搜索_跳转, #按钮_封面解析_解析,
#按钮_封面解析_保存, #按钮_弹幕解析_解析, #按钮_弹幕解析_保存, #按钮_音乐解析_解析,
#按钮_帐号登录_登录 {
    background-color: #1E90FF;
    color: #FFFFFF;
    border: none;
    font-size: 14px;
}
#按钮_视频解析_解析:hover, #按钮_视频搜索_搜索:hover, #按钮_视频搜索_跳转:hover,
#按钮_封面解析_解析:hover, #按钮_封面解析_保存:hover, #按钮_弹幕解析_解析:hover,
#按钮_弹幕解析_保存:hover, #按钮_音乐解析_解析:hover, #按钮_帐号登录_登录:hover {
    background-color: #4AA6FF;
}
#按钮_视频解析_解析:disabled, #按钮_视频搜索_搜索:disabled, #按钮_视频搜索_跳转:disabled,
#按钮_封面解析_解析:disabled, #按钮_封面解析_保存:disabled, #按钮_弹幕解析_解析:disabled,
#按钮_弹幕解析_保存:disabled, #按钮_音乐解析_解析:disabled, #按钮_帐号登录_登录:disabled {
    background-color: #A6D2FF;
    color: #F2F8FF;
}
#按钮_个人资料_清除信息:hover {
    border-color: #F5484D;
    background-color: #FEF0F0;
    color: #F5484D;
}

#工具条_视频信息 QAbstractButton {
    border: none;
    border-radius: 4px;
    background-color: #F5F7FA;
    font-size: 12px;
    padding: 0px 4px;
}
#工具条_视频品质 QAbstractButton, #工具条_音频品质 QAbstractButton, #工具条_视频编码 QAbstractButton {
    background-color: #FFFFFF;
    border: 1px solid #DCDFE6;
    border-radius: 13px;
    font-size: 12px;
    margin: 0px 4px;
    padding: 0px 4px;
}
#工具条_视频品质 QAbstractButton:hover, #工具条_音频品质 QAbstractButton:hover,
#工具条_视频编码 QAbstractButton:hover {
    border-color: #A6D2FF;
}
#工具条_视频品质 QAbstractButton:checked, #工具条_音频品质 QAbstractButton:checked,
#工具条_视频编码 QAbstractButton:checked,
#工具条_视频品质 QAbstractButton[selected="true"], #工具条_音频品质 QAbstractButton[selected="true"],
#工具条_视频编码 QAbstractButton[selected="true"] {
    border-color: #1E90FF;
    background-color: #E8F3FF;
}
#工具条_视频品质 QAbstractButton:disabled, #工具条_音频品质 QAbstractButton:disabled,
#工具条_视频编码 QAbstractButton:disabled {
    background-color: #F5F7FA;
    border-style: dashed;
}
#工具条_轮播切换组 {
    background: transparent;
}
#工具条_轮播切换组 QAbstractButton {
    border: none;
    border-radius: 4px;
    padding: 0px;
    min-height: 0px;
    background-color: rgba(255, 255, 255, 130);
}
#工具条_轮播切换组 QAbstractButton:checked, #工具条_轮播切换组 QAbstractButton[selected="true"] {
    background-color: #FFFFFF;
}

QLineEdit, QPlainTextEdit {
    background-color: #FFFFFF;
    border: 1px solid #DCDFE6;
    border-radius: 5px;
    selection-background-color: #1E90FF;
    selection-color: #FFFFFF;
    font-size: 14px;
}
QLineEdit {
    padding: 0px 10px;
}
QPlainTextEdit {
    padding: 4px 6px;
}
QLineEdit:hover, QPlainTextEdit:hover {
    border-color: #A6D2FF;
}
QLineEdit:focus, QPlainTextEdit:focus {
    border-color: #1E90FF;
}

QComboBox {
    background-color: #FFFFFF;
    border: 1px solid #DCDFE6;
    border-radius: 5px;
    padding: 0px 10px;
    color: #303133;
    font-size: 14px;
}
QComboBox:hover {
    border-color: #A6D2FF;
}
QComboBox:disabled {
    background-color: #F5F7FA;
    color: #A8ABB2;
}
QComboBox::drop-down {
    border: none;
    width: 28px;
}
QComboBox::down-arrow {
    image: url(:/windows/ArrowDown.png);
    width: 12px;
    height: 12px;
}
QComboBox QAbstractItemView {
    background-color: #FFFFFF;
    border: 1px solid #E4E7ED;
    selection-background-color: #E8F3FF;
    selection-color: #1E90FF;
    outline: none;
}

QTreeView, QListWidget, IconList {
    background-color: #FFFFFF;
    border: 1px solid #E6E9F0;
    border-radius: 8px;
    outline: none;
}
QTreeView::item:hover, QListWidget::item:hover, IconList::item:hover {
    background-color: #F5F9FF;
}
QTreeView::item:selected, QListWidget::item:selected, IconList::item:selected {
    background-color: #E8F3FF;
    color: #303133;
}
QListWidget::item, IconList::item {
    border-radius: 6px;
}
QHeaderView {
    background-color: transparent;
}
QHeaderView::section {
    background-color: #FAFBFC;
    color: #606266;
    border: none;
    border-bottom: 1px solid #EBEEF5;
    padding: 0px 6px;
    height: 34px;
    font-size: 12px;
    font-weight: bold;
}
QScrollBar:vertical {
    background: transparent;
    width: 8px;
    margin: 2px 1px;
}
QScrollBar:horizontal {
    background: transparent;
    height: 8px;
    margin: 1px 2px;
}
QScrollBar::handle:vertical {
    background-color: #C9CDD4;
    border-radius: 3px;
    min-height: 30px;
}
QScrollBar::handle:horizontal {
    background-color: #C9CDD4;
    border-radius: 3px;
    min-width: 30px;
}
QScrollBar::handle:hover {
    background-color: #A8ABB2;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0px;
    height: 0px;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}

QProgressBar {
    border: none;
    border-radius: 3px;
    background-color: #EBEEF5;
    color: transparent;
}
QProgressBar::chunk {
    border-radius: 3px;
    background-color: #1E90FF;
}

QSlider::groove:horizontal {
    height: 4px;
    border-radius: 2px;
    background-color: #E4E7ED;
}
QSlider::sub-page:horizontal {
    border-radius: 2px;
    background-color: #1E90FF;
}
QSlider::handle:horizontal {
    width: 10px;
    height: 10px;
    margin: -5px 0px;
    border-radius: 7px;
    border: 2px solid #1E90FF;
    background-color: #FFFFFF;
}
QSlider::groove:vertical {
    width: 4px;
    border-radius: 2px;
    background-color: #E4E7ED;
}
QSlider::add-page:vertical {
    border-radius: 2px;
    background-color: #1E90FF;
}
QSlider::handle:vertical {
    width: 10px;
    height: 10px;
    margin: 0px -5px;
    border-radius: 7px;
    border: 2px solid #1E90FF;
    background-color: #FFFFFF;
}
QSlider#滑块条_音量 {
    background-color: #FFFFFF;
    border: 1px solid #E4E7ED;
    border-radius: 8px;
    padding: 10px 0px;
}

QLabel[look="placeholder"] {
    background-color: #F0F2F5;
    border-radius: 6px;
    color: #A8ABB2;
}
QLabel[look="note"] {
    color: #909399;
    font-size: 12px;
}
QLabel[look="title"] {
    color: #303133;
    font-size: 16px;
    font-weight: bold;
}
QLabel[look="badge"] {
    background-color: #F0F2F5;
    color: #A8ABB2;
    border-radius: 10px;
    font-size: 12px;
}
QLabel[look="badge"][checked="true"], QLabel#标签_个人资料_等级 {
    background-color: #E8F3FF;
    color: #1E90FF;
}
#标签_个人资料_昵称 {
    font-size: 20px;
    font-weight: bold;
}
#标签_点击刷新二维码 {
    color: #1E90FF;
    font-size: 14px;
}
#标签_登录标题 {
    font-size: 22px;
    font-weight: bold;
    color: #303133;
}
#标签_首页功能标题1, #标签_首页功能标题2, #标签_首页功能标题3, #标签_首页功能标题4 {
    font-size: 14px;
    font-weight: bold;
}
#标签_试听_歌名 {
    font-size: 14px;
    font-weight: bold;
}
#标签_试听_时间, #标签_壁纸加载状态, #标签_页码显示 {
    color: #606266;
}
#标签_试听_歌词 {
    color: #909399;
}
#按钮_试听_上一首, #按钮_试听_下一首, #按钮_试听_音量 {
    border: none;
    border-radius: 16px;
    background-color: transparent;
    padding: 6px;
}
#按钮_试听_上一首 {
    image: url(:/windows/Previous.png);
}
#按钮_试听_下一首 {
    image: url(:/windows/Next.png);
}
#按钮_试听_音量 {
    image: url(:/windows/Volume.png);
}
#按钮_试听_上一首:hover, #按钮_试听_下一首:hover, #按钮_试听_音量:hover {
    background-color: #F2F6FC;
}
#按钮_试听_播放暂停 {
    border: none;
    border-radius: 20px;
    padding: 11px;
    background-color: #1E90FF;
    image: url(:/windows/Play.png);
}
#按钮_试听_播放暂停:hover {
    background-color: #4AA6FF;
}
#按钮_试听_播放暂停:checked {
    image: url(:/windows/Pause.png);
}
"""

START_STYLE = """
* {
    font-family: "Microsoft YaHei", "WenQuanYi Micro Hei", sans-serif;
}
#窗口EX1 {
    background-color: #FFFFFF;
}
#图片框_版本图 {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 #1E90FF, stop: 1 #6A4CE0);
}
#标签_状态1 {
    font-size: 20px;
    font-weight: bold;
    color: #303133;
}
#标签_状态2 {
    color: #909399;
}
#分隔线_状态 {
    background-color: #EEF0F4;
}
#标签_状态 {
    color: #1E90FF;
}
"""


class Widget:
    """One widget of a window definition: class, name, geometry, properties and children."""

    def __init__(self, cls, name, rect=None, children=(), **props):
        self.cls = cls
        self.name = name
        self.rect = rect
        self.children = list(children)
        self.props = props
        self.attributes = {}
        self.items = []
        self.dynamic = {}


def rect_element(parent, x, y, w, h):
    r = ET.SubElement(parent, "rect")
    for tag, value in (("x", x), ("y", y), ("width", w), ("height", h)):
        ET.SubElement(r, tag).text = str(value)


def color_element(parent, rgb):
    color = ET.SubElement(parent, "color", alpha="255")
    for tag, value in zip(("red", "green", "blue"), rgb):
        ET.SubElement(color, tag).text = str(value)


def palette_element(parent, roles):
    palette = ET.SubElement(parent, "palette")
    for group in ("active", "inactive"):
        g = ET.SubElement(palette, group)
        for role, rgb in roles.items():
            cr = ET.SubElement(g, "colorrole", role=role)
            brush = ET.SubElement(cr, "brush", brushstyle="SolidPattern")
            color_element(brush, rgb)
    ET.SubElement(palette, "disabled")


def property_element(parent, name, value, stdset=True):
    prop = ET.SubElement(parent, "property", name=name)
    if not stdset:
        prop.set("stdset", "0")
    if name == "geometry":
        rect_element(prop, *value)
    elif name in ("minimumSize", "maximumSize"):
        size = ET.SubElement(prop, "size")
        ET.SubElement(size, "width").text = str(value[0])
        ET.SubElement(size, "height").text = str(value[1])
    elif name == "palette":
        palette_element(prop, value)
    elif name == "font":
        font = ET.SubElement(prop, "font")
        ET.SubElement(font, "pointsize").text = str(value)
    elif name == "pixmap":
        ET.SubElement(prop, "pixmap").text = value
    elif name in ("alignment", "editTriggers"):
        ET.SubElement(prop, "set").text = value
    elif name in ("orientation", "viewMode", "flow", "movement", "resizeMode", "frameShape",
                  "horizontalScrollBarPolicy", "verticalScrollBarPolicy", "textFormat",
                  "echoMode", "selectionMode", "tickPosition"):
        ET.SubElement(prop, "enum").text = value
    elif isinstance(value, bool):
        ET.SubElement(prop, "bool").text = "true" if value else "false"
    elif isinstance(value, int):
        ET.SubElement(prop, "number").text = str(value)
    else:
        ET.SubElement(prop, "string").text = value


def widget_element(parent, widget):
    element = ET.SubElement(parent, "widget", {"class": widget.cls, "name": widget.name})
    for name, value in widget.attributes.items():
        attribute = ET.SubElement(element, "attribute", name=name)
        ET.SubElement(attribute, "string").text = value
    if widget.rect is not None:
        property_element(element, "geometry", widget.rect)
    for name, value in widget.props.items():
        property_element(element, name, value)
    for name, value in widget.dynamic.items():
        property_element(element, name, value, stdset=False)
    for text in widget.items:
        item = ET.SubElement(element, "item")
        property_element(item, "text", text)
    for child in widget.children:
        widget_element(element, child)
    return element


# The window kit's list widgets, declared so that uic creates them: (class, base, header).
CUSTOM_WIDGETS = (("ColumnList", "QTreeView", "kit/qt/column_list.h"),
                  ("IconList", "QListView", "kit/qt/icon_list.h"))


def used_classes(widget):
    yield widget.cls
    for child in widget.children:
        yield from used_classes(child)


def custom_widgets_element(ui, root):
    used = set(used_classes(root))
    declared = [custom for custom in CUSTOM_WIDGETS if custom[0] in used]
    if not declared:
        return
    customs = ET.SubElement(ui, "customwidgets")
    for cls, base, header in declared:
        custom = ET.SubElement(customs, "customwidget")
        ET.SubElement(custom, "class").text = cls
        ET.SubElement(custom, "extends").text = base
        ET.SubElement(custom, "header").text = header


def write_ui(folder, form_class, root):
    """Writes the form `form_class` (uic's Ui::<form_class>) to <form_class>.ui."""
    ui = ET.Element("ui", version="4.0")
    ET.SubElement(ui, "class").text = form_class
    widget_element(ui, root)
    custom_widgets_element(ui, root)
    ET.SubElement(ui, "resources")
    ET.SubElement(ui, "connections")
    ET.indent(ui, space=" ")
    data = ET.tostring(ui, encoding="unicode")
    with open(os.path.join(folder, form_class + ".ui"), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n' + data + "\n")


# --- Widget helpers ------------------------------------------------------------------------------

def frame(name, rect, *children, **props):
    return Widget("QFrame", name, rect, children, **props)


def panel(name, rect, *children, **props):
    return Widget("QWidget", name, rect, children, **props)


def label(name, rect, text="", look=None, **props):
    w = Widget("QLabel", name, rect, (), text=text, **props)
    if look:
        w.dynamic["look"] = look
    return w


def picture(name, rect, placeholder="", *children, **props):
    w = Widget("QLabel", name, rect, children, text=placeholder, alignment="Qt::AlignCenter",
               scaledContents=True, **props)
    w.dynamic["look"] = "placeholder"
    return w


def button(name, rect, text="", **props):
    return Widget("QPushButton", name, rect, (), text=text, **props)


def check_box(name, rect, text=""):
    return Widget("QCheckBox", name, rect, (), text=text)


def hint_edit(name, rect, hint):
    """An edit box that shows its grey hint text until the user types."""
    return Widget("QLineEdit", name, rect, (), text=hint, palette={"Text": HINT_GREY})


def edit(name, rect, text="", **props):
    return Widget("QLineEdit", name, rect, (), text=text, **props)


def text_box(name, rect, placeholder=""):
    return Widget("QPlainTextEdit", name, rect, (), readOnly=True, placeholderText=placeholder)


def group(name, rect, title, *children, **props):
    return Widget("QGroupBox", name, rect, children, title=title, **props)


HIDDEN_TAB_BAR = """
QTabWidget#{0}::pane {{
    border: none;
    top: 0px;
}}
QTabWidget#{0} > QTabBar::tab {{
    width: 0px;
    height: 0px;
    margin: 0px;
    padding: 0px;
    border: none;
}}
"""


def tabs(name, rect, pages, **props):
    w = Widget("QTabWidget", name, rect, [], currentIndex=0, **props)
    for page_name, title, children in pages:
        page = Widget("QWidget", page_name, None, children)
        page.attributes["title"] = title
        w.children.append(page)
    return w


def combo(name, rect, items=()):
    w = Widget("QComboBox", name, rect, ())
    w.items = list(items)
    return w


def toolbar(name, rect, **dynamic):
    w = Widget("QFrame", name, rect, ())
    w.dynamic.update(dynamic)
    return w


def column_list(name, rect):
    return Widget("ColumnList", name, rect, (), rootIsDecorated=False, uniformRowHeights=False,
                  alternatingRowColors=False, editTriggers="QAbstractItemView::NoEditTriggers",
                  horizontalScrollBarPolicy="Qt::ScrollBarAlwaysOff")


def icon_list(name, rect, spacing=8, flow="QListView::LeftToRight", wrapping=True):
    w = Widget("IconList", name, rect, (), viewMode="QListView::IconMode", flow=flow,
               movement="QListView::Static", resizeMode="QListView::Adjust", spacing=spacing,
               uniformItemSizes=True, horizontalScrollBarPolicy="Qt::ScrollBarAlwaysOff",
               editTriggers="QAbstractItemView::NoEditTriggers")
    # Set through the meta-object: uic would call a setter named after the property, which
    # QListView does not have (it is setWrapping).
    w.dynamic["isWrapping"] = wrapping
    return w


def progress(name, rect, **props):
    return Widget("QProgressBar", name, rect, (), value=0, maximum=100, textVisible=False, **props)


def slider(name, rect, orientation, **props):
    return Widget("QSlider", name, rect, (), orientation=orientation, minimum=0, maximum=100,
                  **props)


def separator(name, rect):
    return Widget("QFrame", name, rect, ())


def fixed_window(name, title, width, height, style, *children, palette=None):
    props = dict(windowTitle=title, minimumSize=(width, height), maximumSize=(width, height),
                 font=10, styleSheet=style)
    if palette:
        props["palette"] = palette
    return Widget("QWidget", name, (0, 0, width, height), children, **props)


def address_row(edit_name, button_name, hint, button_text):
    return [hint_edit(edit_name, (10, 14, 640, 38), hint),
            button(button_name, (660, 14, 118, 38), button_text)]


# --- Start-up window -----------------------------------------------------------------------------

def initialize_window():
    return fixed_window(
        "Initialize", "Initialize", 690, 470, START_STYLE,
        panel("窗口EX1", (0, 0, 690, 470),
              label("图片框_版本图", (0, 0, 690, 300), scaledContents=True),
              label("图片框_Logo", (40, 330, 64, 64), pixmap=":/windows/Logo.png",
                    scaledContents=True),
              label("标签_状态1", (124, 330, 520, 34), "欢迎使用 Tarnel"),
              label("标签_状态2", (124, 366, 520, 26), "正在准备首页内容与皮肤资源，请稍候……"),
              separator("分隔线_状态", (40, 414, 610, 1)),
              label("标签_状态", (40, 426, 610, 28), "正在初始化程序")))


# --- Main window pages ---------------------------------------------------------------------------

FEATURES = [
    ("视频解析", "粘贴视频链接、AV号或BV号，选好画质，下载后自动合成。", ":/windows/Feature/Video.png"),
    ("音乐解析", "选择平台搜索歌曲，双击试听，右键下载到本地。", ":/windows/Feature/Music.png"),
    ("壁纸大全", "按分类浏览壁纸，右键预览效果、下载或设为桌面。", ":/windows/Feature/Wallpaper.png"),
    ("下载管理", "查看进度，随时暂停或删除，完成的任务记入历史。", ":/windows/Feature/Download.png"),
]


def home_page():
    cards = []
    for i, (title, text, icon) in enumerate(FEATURES, start=1):
        x = 16 + (i - 1) * 190
        cards += [
            label(f"图片框_首页功能{i}", (x, 46, 24, 24), pixmap=icon, scaledContents=True),
            label(f"标签_首页功能标题{i}", (x + 32, 46, 140, 24), title),
            label(f"标签_首页功能说明{i}", (x, 78, 170, 44), text, look="note", wordWrap=True),
        ]
    carousel = picture(
        "图片框_轮播图", (10, 0, 788, 308), "",
        group("分组框_广告标题", (4, 4, 780, 27), ""),
        toolbar("工具条_轮播切换组", (341, 290, 97, 9), spacing=6))
    carousel.children[-1].props["visible"] = False
    return [
        carousel,
        icon_list("列表框_图文广告", (10, 316, 788, 154), spacing=3, wrapping=False),
        group("分组框_首页_功能", (10, 482, 788, 146), "快速开始", *cards),
        label("标签_首页_提示", (10, 640, 788, 24),
              "提示：首页内容来自内容服务，点击图片或条目可在浏览器中打开。", look="note",
              alignment="Qt::AlignCenter"),
    ]


def sign_in_pages():
    qr = picture("图片框_登录二维码", (100, 46, 200, 200), "",
                 label("标签_点击刷新二维码", (0, 0, 200, 200), "点击获取二维码",
                       alignment="Qt::AlignCenter"))
    qr_page = [group("分组框_扫码登录", (0, 0, 400, 330), "扫码登录", qr,
                     label("标签_扫码说明", (20, 260, 360, 24), "请使用哔哩哔哩客户端扫描二维码",
                           alignment="Qt::AlignCenter"),
                     label("标签_扫码说明1", (20, 286, 360, 22), "扫描后在手机上确认即可登录",
                           look="note", alignment="Qt::AlignCenter"))]
    account_page = [group("分组框_帐号登录", (0, 0, 400, 330), "帐号登录",
                          hint_edit("编辑框_帐号登录_帐号", (40, 62, 320, 40), "哔哩哔哩帐号"),
                          hint_edit("编辑框_帐号登录_密码", (40, 118, 320, 40), "哔哩哔哩密码"),
                          button("按钮_帐号登录_登录", (40, 188, 320, 42), "登录"),
                          label("标签_帐号登录说明", (40, 246, 320, 22),
                                "推荐使用扫码登录，更快也更安全", look="note",
                                alignment="Qt::AlignCenter"))]
    qq_page = [group("分组框_QQ登录", (0, 0, 400, 330), "QQ登录",
                     label("标签_QQ登录说明", (20, 150, 360, 24), "QQ登录暂未开放，请使用扫码登录",
                           look="note", alignment="Qt::AlignCenter"))]
    return [
        label("标签_登录标题", (10, 70, 768, 34), "登录哔哩哔哩", alignment="Qt::AlignCenter"),
        label("标签_登录说明", (10, 106, 768, 22), "登录后可查看个人资料、硬币与经验日志",
              look="note", alignment="Qt::AlignCenter"),
        tabs("选择夹_登录方式", (194, 144, 400, 390), [
            ("页面_扫码登录", "扫码登录", qr_page),
            ("页面_帐号登录", "帐号登录", account_page),
            ("页面_QQ登录", "QQ登录", qq_page),
        ]),
    ]


def profile_pages():
    def badge(name, rect, text):
        return label(name, rect, text, look="badge", alignment="Qt::AlignCenter")

    coins = group("分组框_个人资料_硬币", (590, 44, 160, 110), "0",
                  label("标签_硬币说明", (16, 44, 128, 22), "硬币余额", look="note"),
                  label("标签_硬币说明1", (16, 68, 128, 22), "投币支持喜欢的视频",
                        look="note"))
    # The membership icon goes at the right end of the title row.
    membership = label("图片框_个人资料_会员图标", (730, 8, 22, 22), scaledContents=True)
    membership.dynamic["kit_icon"] = True
    profile = group(
        "分组框_个人资料", (10, 10, 768, 216), "个人资料",
        picture("图片框_个人资料_头像", (20, 46, 96, 96), "头像"),
        label("标签_个人资料_昵称", (136, 44, 420, 32), "未登录"),
        badge("标签_个人资料_等级", (136, 84, 64, 22), "等级 0"),
        badge("图片_个人资料_手机验证", (208, 84, 72, 22), "手机验证"),
        badge("图片_个人资料_邮箱验证", (288, 84, 72, 22), "邮箱验证"),
        label("标签_经验说明", (136, 118, 76, 22), "经验", look="note"),
        progress("进度条_个人资料_经验", (216, 125, 224, 8)),
        label("标签_个人资料_经验", (452, 118, 120, 22), "0/0", look="note"),
        label("标签_个人资料_节操", (136, 148, 76, 22), "节操 0", look="note"),
        progress("进度条_个人资料_节操", (216, 155, 224, 8)),
        label("标签_个人资料_节操1", (452, 148, 120, 22), "0/70", look="note"),
        coins,
        button("按钮_个人资料_保存信息", (590, 166, 76, 32), "保存信息"),
        button("按钮_个人资料_清除信息", (674, 166, 76, 32), "清除信息"),
        membership)
    logs = group("分组框_个人资料_日志", (10, 238, 768, 392), "帐号日志",
                 combo("组合框_个人资料_日志类型", (600, 6, 150, 30),
                       ["硬币日志", "节操日志", "经验日志", "登录日志"]),
                 column_list("列表框_个人资料_日志", (14, 44, 740, 334)))
    return [profile, logs]


def subtitle_row(y):
    """The subtitle languages of the parsed video, one toggle each, on the download options."""
    return [label("标签_字幕语言说明", (16, y, 40, 26), "字幕", look="note"),
            toolbar("工具条_字幕语言", (56, y, 700, 26), spacing=0)]


def video_parse_tab():
    counters = toolbar("工具条_视频信息", (16, 200, 738, 26), spacing=6)
    for i, title in enumerate(("播放：0", "投币：0", "点赞：0", "评论：0", "收藏：0", "转发：0")):
        counters.children.append(Widget("QToolButton", f"按钮_视频信息{i + 1}",
                                        (i * 124, 0, 118, 26), (), text=title))
    info = group("分组框_视频解析_信息", (10, 62, 768, 236), "视频信息",
                 picture("图片框_视频解析_封面", (16, 42, 240, 150), "暂无封面"),
                 label("标签_视频解析_标题", (272, 40, 482, 28), "", look="title"),
                 text_box("编辑框_视频解析_描述", (272, 72, 482, 120), "视频简介"),
                 counters)
    # Up to ten qualities share the line: their buttons keep no padding around the titles.
    qualities = toolbar("工具条_视频品质", (56, 38, 700, 26), spacing=0)
    qualities.props["styleSheet"] = "QToolButton { padding: 0px; }"
    options = group("分组框_视频解析_品质", (10, 308, 768, 136), "下载选项",
                    label("标签_视频品质说明", (16, 38, 40, 26), "画质", look="note"),
                    qualities,
                    label("标签_音频品质说明", (16, 70, 40, 26), "音质", look="note"),
                    toolbar("工具条_音频品质", (56, 70, 440, 26), spacing=0),
                    label("标签_视频编码说明", (504, 70, 40, 26), "编码", look="note"),
                    toolbar("工具条_视频编码", (544, 70, 212, 26), spacing=0),
                    *subtitle_row(102))
    return (address_row("编辑框_视频解析_地址", "按钮_视频解析_解析", VIDEO_HINT, "解析")
            + [info, options, column_list("列表框_视频解析", (10, 454, 768, 186))])


def video_search_tab():
    pager = group("分组框_视频搜索_分页", (10, 596, 768, 44), "",
                  label("标签_页码显示", (16, 6, 200, 32), "第0页/共0页"),
                  progress("进度条_搜索进度", (224, 18, 260, 8)),
                  label("标签_跳转说明", (500, 6, 50, 32), "页码", look="note",
                        alignment="Qt::AlignRight|Qt::AlignVCenter"),
                  edit("编辑框_视频搜索_跳转页码", (556, 6, 80, 32), "1",
                       alignment="Qt::AlignCenter"),
                  button("按钮_视频搜索_跳转", (644, 6, 110, 32), "跳转"))
    return (address_row("编辑框_视频搜索_关键字", "按钮_视频搜索_搜索", "请输入关键字", "搜索")
            + [icon_list("列表框_视频搜索_结果", (10, 62, 768, 524), spacing=0), pager])


def cover_tab():
    cover = group("分组框_封面解析_封面", (10, 62, 540, 396), "视频封面",
                  picture("图片_封面解析_封面", (14, 40, 512, 320), "暂无封面"))
    info = group("分组框_封面解析_信息", (562, 62, 216, 396), "视频信息",
                 picture("图片框_封面解析_作者头像", (16, 44, 56, 56), ""),
                 label("标签_封面解析_作者昵称", (82, 48, 120, 24), "", look="title"),
                 label("标签_作者说明", (82, 74, 120, 20), "UP主", look="note"),
                 label("标签_视频标题说明", (16, 116, 184, 20), "视频标题", look="note"),
                 label("标签_封面解析_视频标题", (16, 138, 184, 66), "", wordWrap=True,
                       alignment="Qt::AlignLeft|Qt::AlignTop"),
                 label("标签_上传时间说明", (16, 212, 184, 20), "上传时间", look="note"),
                 label("标签_封面解析_上传时间", (16, 234, 184, 24), ""),
                 label("标签_封面解析_提示", (16, 290, 184, 90),
                       "封面以原图保存在 Data/Cover 下以视频标题命名的文件夹中，同名文件会被覆盖。",
                       look="note", wordWrap=True, alignment="Qt::AlignLeft|Qt::AlignBottom"))
    description = group("分组框_封面解析_简介", (10, 470, 768, 170), "视频简介",
                        text_box("编辑框_封面解析_视频描述", (14, 40, 580, 116)),
                        button("按钮_封面解析_保存", (610, 40, 144, 40), "保存封面"),
                        button("按钮_封面解析_打开目录", (610, 92, 144, 40), "打开目录"))
    return (address_row("编辑框_封面解析_地址", "按钮_封面解析_解析", VIDEO_HINT, "解析")
            + [cover, info, description])


def barrage_tab():
    return (address_row("编辑框_弹幕解析_地址", "按钮_弹幕解析_解析", VIDEO_HINT, "解析") + [
        label("标签_弹幕解析_标题", (10, 62, 560, 34), "", look="title"),
        button("按钮_弹幕解析_保存", (580, 62, 94, 34), "保存弹幕"),
        button("按钮_弹幕解析_打开目录", (684, 62, 94, 34), "打开目录"),
        group("分组框_弹幕数量", (10, 106, 768, 534), "弹幕数量：0",
              column_list("列表框_弹幕解析", (8, 40, 752, 486))),
    ])


def video_site_page():
    personal = tabs("选择夹_个人页面", (0, 0, 788, 640), [
        ("页面_登录", "登录", sign_in_pages()),
        ("页面_个人资料", "个人资料", profile_pages()),
    ], documentMode=True, styleSheet=HIDDEN_TAB_BAR.format("选择夹_个人页面"))
    return [tabs("选择夹_Bilibili", (10, 0, 790, 690), [
        ("页面_个人信息", "个人信息", [personal]),
        ("页面_视频解析", "视频解析", video_parse_tab()),
        ("页面_视频搜索", "视频搜索", video_search_tab()),
        ("页面_封面解析", "封面解析", cover_tab()),
        ("页面_弹幕解析", "弹幕解析", barrage_tab()),
    ])]


def music_page():
    search = group("分组框_音乐解析_搜索", (10, 0, 788, 96), "音乐搜索",
                   combo("组合框_音乐解析_解析接口", (16, 44, 130, 36)),
                   # The page fills both boxes with their items and the values they stand for.
                   combo("组合框_音乐解析_解析类型", (156, 44, 120, 36)),
                   hint_edit("编辑框_音乐解析_Input", (286, 44, 360, 36), "音乐地址/音乐名称/音乐ID"),
                   button("按钮_音乐解析_解析", (656, 44, 116, 36), "搜索"))
    playing = picture("图片框_跳动", (596, 44, 36, 24), "")
    del playing.dynamic["look"]
    playing.dynamic["movie"] = ":/windows/Playing.gif"
    player = group("分组框_音乐解析_音乐试听", (10, 548, 788, 132), "音乐试听",
                   picture("图片框_试听_封面", (16, 40, 76, 76), "封面"),
                   label("标签_试听_歌名", (108, 38, 480, 22), "未在播放"),
                   label("标签_试听_歌词", (108, 60, 480, 16), ""),
                   playing,
                   button("按钮_试听_上一首", (108, 80, 32, 32)),
                   button("按钮_试听_播放暂停", (148, 76, 40, 40), checkable=True),
                   button("按钮_试听_下一首", (196, 80, 32, 32)),
                   slider("滑块条_试听_进度", (244, 88, 390, 16), "Qt::Horizontal"),
                   label("标签_试听_时间", (642, 84, 92, 24), "00:00/00:00",
                         alignment="Qt::AlignCenter"),
                   button("按钮_试听_音量", (740, 80, 32, 32)))
    volume = slider("滑块条_音量", (748, 496, 32, 124), "Qt::Vertical", value=80, visible=False)
    return [search, column_list("列表框_音乐解析", (10, 106, 788, 432)), player, volume]


def wallpaper_page():
    return [
        label("标签_壁纸分类说明", (10, 10, 70, 36), "壁纸分类", look="note"),
        combo("组合框_壁纸解析_分类", (80, 10, 200, 36), ["最新壁纸"]),
        label("标签_壁纸操作说明", (296, 10, 300, 36), "右键壁纸可预览、下载或设为桌面背景",
              look="note"),
        label("标签_壁纸加载状态", (600, 10, 198, 36), "",
              alignment="Qt::AlignRight|Qt::AlignVCenter"),
        icon_list("列表框_壁纸", (10, 56, 788, 588), spacing=5),
        check_box("复选框_自动更换壁纸", (10, 650, 120, 30), "自动更换壁纸"),
        label("标签_更换间隔说明", (134, 650, 36, 30), "每隔", look="note"),
        edit("编辑框_更换间隔", (172, 652, 60, 26), "30"),
        label("标签_更换间隔单位", (238, 650, 150, 30), "分钟（5–1440）", look="note"),
    ]


def downloads_page():
    return [tabs("选择夹_下载项目", (10, 0, 790, 690), [
        ("页面_下载列表", "下载列表", [
            label("标签_下载速度", (8, 6, 780, 24), "", look="note"),
            icon_list("列表框_下载列表", (0, 34, 788, 606), spacing=4),
        ]),
        ("页面_历史任务", "历史任务", [column_list("列表框_历史任务", (0, 10, 788, 630))]),
    ])]


def main_window():
    sidebar = frame(
        "面板_侧栏", (0, 0, 190, 710),
        label("图片框_侧栏Logo", (22, 24, 44, 44), pixmap=":/windows/Logo.png", scaledContents=True),
        label("标签_侧栏标题", (76, 22, 110, 28), "Tarnel"),
        label("标签_侧栏副标题", (77, 50, 110, 18), "多功能工具箱"),
        separator("分隔线_侧栏", (20, 90, 150, 1)),
        toolbar("工具条_导航", (12, 106, 166, 260), vertical=True, buttonHeight=44, spacing=8),
        label("标签_侧栏说明", (0, 672, 190, 20), "视频 · 音乐 · 壁纸 · 下载",
              alignment="Qt::AlignCenter"))
    # The pages stay empty here: each is filled by its own form.
    pages = tabs("选择夹_页面", (190, 10, 810, 700),
                 [(page, title, []) for page, title, _, _ in MAIN_PAGES],
                 documentMode=True, styleSheet=HIDDEN_TAB_BAR.format("选择夹_页面"))
    tip = group("分组框_弹出提示", (385, 10, 230, 60), "", visible=False)
    tip_icon = label("图片框_弹出提示_图标", (14, 14, 32, 32), scaledContents=True)
    tip_icon.dynamic["kit_icon"] = True
    tip.children.append(tip_icon)
    root_palette = {"WindowText": (0x30, 0x31, 0x33), "ButtonText": (0x60, 0x62, 0x66),
                    "Text": (0x30, 0x31, 0x33)}
    return fixed_window("Tarnel", "Tarnel", 1000, 710, MAIN_STYLE,
                        panel("窗口EX1", (0, 0, 1000, 710), sidebar, pages, tip),
                        palette=root_palette)


def preview_window():
    window = Widget("QWidget", "Preview", (0, 0, 800, 600), (), windowTitle="Tarnel",
                    styleSheet="#Preview { background-color: #000000; }")
    return window


# The main window's pages: (page name, tab title, form class, the function that makes its
# controls).
MAIN_PAGES = (
    ("页面_首页", "首页", "HomePage", home_page),
    ("页面_视频", "视频解析", "VideoSitePage", video_site_page),
    ("页面_音乐", "音乐解析", "MusicPage", music_page),
    ("页面_壁纸", "壁纸大全", "WallpaperPage", wallpaper_page),
    ("页面_下载", "下载管理", "DownloadsPage", downloads_page),
)


def page_form(page, make_controls):
    """A page's form: its controls on a root widget named as the page it fills."""
    return Widget("QWidget", page, None, make_controls())


def main():
    # An optional folder to write to instead of src/app/windows (scripts/check-windows uses it).
    folder = sys.argv[1] if len(sys.argv) > 1 else WINDOWS_DIR
    write_ui(folder, "Initialize", initialize_window())
    write_ui(folder, "Tarnel", main_window())
    for page, _, form_class, make_controls in MAIN_PAGES:
        write_ui(folder, form_class, page_form(page, make_controls))
    write_ui(folder, "Preview", preview_window())


if __name__ == "__main__":
    main()
