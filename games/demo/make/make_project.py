#!/usr/bin/env python3
"""Writes the demo game's project file (data version 145) to standard output.

Usage: make_project.py > games/demo/demo.xml

The project file is kept in the repository; this script is how it was written, so that a
change to the game is a change here, made again with one command. The pictures and sounds
that it names come from make_assets.py.
"""
import copy
import math
import os
import re
import sys
from xml.etree import ElementTree
from xml.sax.saxutils import quoteattr

from make_assets import (CAPTION_SCALE, FONT_ORDER, GLYPH_SCALE, SLOT_HEIGHT, SLOT_LEFTS,
                         SLOT_MARK_WIDTH, SLOT_TOP, SLOT_WIDTH, glyph_height, glyph_width,
                         slot_frame)

TABLES = [  # (table id, table element, object element)
    (21, "Loadings", "Loading"), (0, "Characters", "Character"), (1, "Interfaces", "Interface"),
    (2, "Buttons", "Button"), (3, "Fonts", "Font"), (4, "Scenes", "Scene"), (5, "Points", "Point"),
    (6, "Objects", "Object"), (7, "Actions", "Action"), (8, "ActionParts", "ActionPart"),
    (9, "Animations", "Animation"), (10, "Conditions", "Condition"), (11, "Dialogs", "Dialog"),
    (12, "DialogParts", "DialogPart"), (13, "Sprites", "Sprite"), (14, "Texts", "Text"),
    (15, "Cursors", "Cursor"), (16, "CommentSets", "CommentSet"), (17, "Outfits", "Outfit"),
    (18, "Languages", "Language"), (19, "TextLanguages", "TextLanguage"), (20, "Values", "Value"),
    (22, "Particles", "Particle"), (23, "ParticleContainers", "ParticleContainer"),
    (27, "CommentSetEntries", "CommentSetEntry"), (28, "AnimationFrames", "AnimationFrame"),
    (29, "WaySystems", "WaySystem"), (30, "Scripts", "Script"),
    (31, "InterfaceClasses", "InterfaceClass"), (32, "ActionAreas", "ActionArea"),
    (33, "AreaActions", "AreaAction"),
]
TABLE_ID = {element: table for table, element, _ in TABLES}
NONE = None

# Action part commands and execution types used below.
CHANGE_SCENE, DISPLAY_TEXT, PLAY_SOUND, SHOW_DIALOG, HIDE_DIALOG = 10, 23, 24, 13, 14
FADE_IN_AND_OUT, SHIFT_LEFT = 3, 5  # scene change effects: a fade and a transition
DISPLAY_TEXT_AT_POSITION = 71
IF_CONDITION, ELSE, END_IF, SET_CONDITION, SET_FADE_EFFECT = 140, 5, 6, 139, 110
GIVE_TAKE_ITEM, QUIT, WAIT, SET_VALUE = 150, 55, 30, 70
SEND_CHARACTER_TO_POSITION = 47  # with i3 1 the action waits for the walk
EXECUTE_SCRIPT_STRING = 138
PLAY_VIDEO, VIDEO_RESUMES_SOUNDS = 66, 1
ON_COMMAND, CALLED, FIXTURE_DROPPED = 6, 5, 3
SHOW_SCENE, CHANGE_CHARACTER, LOAD_SAVE_GAME, LEFT_CLICK = 46, 12, 146, 7
IF_CHARACTER_ON_SCENE, IF_SAVEGAME_EXISTS = 84, 123
ESCAPE = 27  # the key code of Escape, as a key action's execution type
MENU_SCENE, END_SCENE = 2, 3  # made after the room and the garden
LOOK, USE, TAKE = 0, 1, 2  # the command buttons
GNOME = 1  # the gnome among the characters, after the hero


class Project:
    def __init__(self):
        self.rows = {table: [] for table, _, _ in TABLES}

    def add(self, table, name, attributes="", children=""):
        rows = self.rows[TABLE_ID[table]]
        object_id = len(rows)
        rows.append((name, object_id, attributes, children))
        return object_id

    def text(self, name, string):
        language = self.add("TextLanguages", "", "TextLanguageText=%s" % quoteattr(string),
                            link("TextLanguageLanguage", "Languages", 0))
        return self.add("Texts", name, "", links("TextAll", "TextLanguages", [language], True))

    def write(self, out, game):
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write('<QuorvellanAdventure projectType="1" version="145">\n')
        out.write(game)
        for table, element, item in TABLES:
            rows = self.rows[table]
            out.write('  <%s newId="%d" versionedId="-1" tableId="%d">\n' % (element, len(rows), table))
            for name, object_id, attributes, children in rows:
                out.write('    <%s name=%s id="%d" order="%d"%s>\n%s    </%s>\n' % (
                    item, quoteattr(name), object_id, object_id,
                    (" " + attributes) if attributes else "", complete(item, children), item))
            out.write("  </%s>\n" % element)
        out.write("</QuorvellanAdventure>\n")


# The element fields of each kind of object, in the order the reader expects them, with an
# empty value for each: taken from the test fixture that holds every table of the format.
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                       "../../../tests/model/fixtures/project_v145.xml")


def empty_field(element):
    element = copy.deepcopy(element)
    if element.get("parentLink") is not None:
        element.set("parentLink", "F")
        element.set("id", "-1")
        element.set("tableId", "-1")
        element.attrib.pop("LinkAny", None)
    elif element.get("path") is not None:
        element.attrib.update({"name": "", "pause": "-1", "path": "", "Transparency": "-1"})
        element.attrib.pop("TranspColor", None)
        for child in element:
            child.attrib.update({"x": "0", "y": "0"})
    elif element.get("x") is not None:
        element.attrib.update({"x": "0", "y": "0"})
    elif element.get("top") is not None:
        element.attrib.update({"top": "0", "left": "0", "bottom": "-1", "right": "-1"})
    else:
        for child in list(element):
            element.remove(child)
    return element


def field_templates():
    templates = {}
    for element in ElementTree.parse(FIXTURE).getroot().iter():
        if len(element) and element.get("name") is not None and element.tag not in templates:
            templates[element.tag] = [(child.tag, empty_field(child)) for child in element]
    return templates


TEMPLATES = field_templates()


def complete(item, children):
    """The children in the reader's order, every missing field with its empty value."""
    if item not in TEMPLATES:
        return children
    given = {child.tag: child for child in ElementTree.fromstring("<x>%s</x>" % children)}
    out = []
    for tag, empty in TEMPLATES[item]:
        element = given.pop(tag, empty)
        out.append("      " + ElementTree.tostring(element, encoding="unicode").strip() + "\n")
    assert not given, "unknown fields of %s: %s" % (item, list(given))
    return "".join(out)


def link(field, table, object_id, parent=False):
    if object_id is NONE:
        return '      <%s parentLink="F" id="-1" tableId="-1"/>\n' % field
    return '      <%s parentLink="%s" id="%d" tableId="%d"/>\n' % (
        field, "T" if parent else "F", object_id, TABLE_ID[table])


def links(field, table, ids, parent=False):
    inner = "".join('        <Link parentLink="%s" id="%d" tableId="%d"/>\n' % (
        "T" if parent else "F", i, TABLE_ID[table]) for i in ids)
    return "      <%s>\n%s      </%s>\n" % (field, inner, field)


def sprite(field, path, x=0, y=0, pause=-1, name=""):
    transparency = 2 if path else -1
    return ('      <%s name=%s pause="%d" path=%s Transparency="%d">\n'
            '        <position x="%d" y="%d"/>\n      </%s>\n') % (
        field, quoteattr(name), pause, quoteattr(path), transparency, x, y, field)


def polygon(field, points, element="point"):
    inner = "".join('        <%s x="%d" y="%d"/>\n' % (element, x, y) for x, y in points)
    return "      <%s>\n%s      </%s>\n" % (field, inner, field)


def rect(field, left, top, right, bottom):
    return '      <%s top="%d" left="%d" bottom="%d" right="%d"/>\n' % (field, top, left, bottom, right)


def point(field, x, y):
    return '      <%s x="%d" y="%d"/>\n' % (field, x, y)


def box_points(left, top, right, bottom):
    return [(left, top), (right, top), (right, bottom), (left, bottom)]


class Demo:
    def __init__(self):
        self.p = Project()

    # --- Actions -----------------------------------------------------------------------

    def part(self, command, link_table=None, link_id=NONE, alt_table=None, alt_id=NONE,
             i=0, i2=0, i3=0, path="", owns_link=False):
        attributes = 'ActionPartCommand="%d" ActionPartInt="%d" ActionPartAltInt="%d" ' \
                     'ActionPartAltInt2="%d" ActionPartPath=%s' % (command, i, i2, i3, quoteattr(path))
        children = (link("ActionPartLink", link_table, link_id, owns_link)
                    + link("ActionPartAltLink", alt_table, alt_id))
        return self.p.add("ActionParts", "", attributes, children)

    def relink(self, action_children, field, table, object_id):
        """Points the link field of the action's last part at an object made later."""
        part_id = int(re.findall(r'id="(\d+)" tableId="8"', action_children)[-1])
        name, row_id, attributes, children = self.p.rows[8][part_id]
        children = re.sub(r'<%s [^>]*/>' % field, link(field, table, object_id).strip(), children)
        self.p.rows[8][part_id] = (name, row_id, attributes, children)

    def say(self, text):
        return self.part(DISPLAY_TEXT, "Texts", text, "Characters", 0, owns_link=True)

    def say_at(self, text, x, y):
        """A line spoken by no character, shown at the point: the gnome is a scene object."""
        return self.part(DISPLAY_TEXT_AT_POSITION, "Texts", text, "Fonts", self.font, i=x, i2=y,
                         owns_link=True)

    def action(self, name, execution_type, parts, command=NONE, item=NONE):
        children = (link("ActionFixture", "Objects", item) + link("ActionCommand", "Buttons", command)
                    + links("ActionActionParts", "ActionParts", parts, True))
        return self.p.add("Actions", name, 'ActionExecutionType="%d"' % execution_type, children)

    def look(self, name, string):
        return self.action("Look at " + name, ON_COMMAND, [self.say(self.p.text(name, string))], LOOK)

    # --- Pictures and animations -------------------------------------------------------

    def picture(self, name, path, x=0, y=0):
        return self.p.add("Sprites", name, "", sprite("SpriteSprite", path, x, y))

    def animation(self, name, frames, direction=-1, center=(20, 88), pause=150):
        sprites = "".join(
            sprite("sprite", "gfx/" + frame, 0, 0, pause, frame).replace("      ", "        ", 1)
            for frame in frames)
        children = (point("AnimationPosition", 0, 0) + link("AnimationAction", "Actions", NONE)
                    + "      <AnimationSprites>\n" + sprites + "      </AnimationSprites>\n"
                    + link("AnimationMirror", "Animations", NONE)
                    + point("AnimationCenter", center[0], center[1])
                    + "      <AnimationPropertyFrames>\n      </AnimationPropertyFrames>\n")
        attributes = 'AnimationNumberOfLoops="0" AnimationPause="%d" AnimationDirection="%d"' % (
            pause, direction)
        return self.p.add("Animations", name, attributes, children)

    def hero_animations(self):
        walk, talk, stand = [], [], []
        # Directions in degrees as the way system gives them: 90 up, 270 down, 180 left, 0 right.
        # The player picks the animation whose direction lies nearest in a list it reads in
        # rising order, so they are made in that order.
        for direction, degrees in (("right", 0), ("up", 90), ("left", 180), ("down", 270)):
            walk.append(self.animation("Walk " + direction, [
                "hero_%s_walk1.png" % direction, "hero_%s_walk2.png" % direction], degrees))
            talk.append(self.animation("Talk " + direction, [
                "hero_%s_talk1.png" % direction, "hero_%s_talk2.png" % direction], degrees))
            stand.append(self.animation("Stand " + direction, ["hero_%s_stand1.png" % direction],
                                        degrees))
        return walk, talk, stand

    # --- The game ----------------------------------------------------------------------

    def build(self):
        p = self.p
        p.add("Languages", "English")
        p.add("InterfaceClasses", "Main", 'InterfaceClassName="main"')
        # The hero's font is also the action text's; the gnome speaks in his own colour, the
        # dialog shows the choice under the pointer in a brighter one, and the savegames'
        # captions are smaller, so that a whole caption fits its slot.
        self.font, self.gnome_font, self.choice_font, self.active_choice_font, self.caption_font = (
            p.add("Fonts", name, self.font_attributes(scale), self.font_children(sheet, scale))
            for name, sheet, scale in (
                ("Hero", "font_hero.png", GLYPH_SCALE), ("Gnome", "font_gnome.png", GLYPH_SCALE),
                ("Choice", "font_choice.png", GLYPH_SCALE),
                ("Choice under the pointer", "font_choice_active.png", GLYPH_SCALE),
                ("Savegame captions", "font_caption.png", CAPTION_SCALE)))
        p.add("Loadings", "Loading screen", 'LoadingMusic="" LoadingStatusCover="T"',
              sprite("LoadingSprite", "gfx/loading.png")
              + sprite("LoadingStatusSprite", "gfx/loading_bar.png", 100, 520))
        self.cursor = p.add("Cursors", "Arrow", "",
                            link("CursorActiveAnimation", "Animations",
                                 self.animation("Cursor active", ["cursor_active.png"], center=(0, 0)), True)
                            + link("CursorInactiveAnimation", "Animations",
                                   self.animation("Cursor inactive", ["cursor_inactive.png"], center=(0, 0)),
                                   True))
        self.conditions()
        self.interface()
        p.add("Values", "Coins", 'ValueInt="7"')
        self.scenes()
        self.menu()
        self.hero()
        self.script_ids = self.scripts()
        start = self.action("Start", CALLED, [
            self.wake_up_movie(),
            self.part(SET_FADE_EFFECT, i=FADE_IN_AND_OUT, i2=600),
            self.say(p.text("Intro", "Where am I?<p1s>This room looks locked.<pt>")),
        ])
        return self.game(start)

    # --- Movies ------------------------------------------------------------------------

    # The build makes both movies (games/demo/CMakeLists.txt): the intro, a plain file packed
    # into the game file, and the hero waking up, which the project names by its file and the
    # game file as the game's external movie file number 0 beside it, its header enciphered.
    MOVIE_ATTRIBUTES = ('GameIntro="movies/intro.mkv" GameFullScreenIntro="F" '
                        'GameVideosEncrypted="T" GameMovieComposedFiles="1" '
                        'GameMovieComposedFile="movies/demo.qm"')

    WAKE_UP_MOVIE = "movies/wakeup.mkv"

    def wake_up_movie(self):
        return self.part(PLAY_VIDEO, i=0, i2=VIDEO_RESUMES_SOUNDS, path=self.WAKE_UP_MOVIE)

    @staticmethod
    def font_attributes(scale):
        alphabet = FONT_ORDER + FONT_ORDER[:26].lower()
        return ('FontAlphabet=%s FontLetterSpacing="0" VerticalLetterSpacing="2" FontSpaceWidth="%d" '
                'FontAutoLineBreak="T" FontLineWidth="600" FontKerning=""') % (
                    quoteattr(alphabet), 3 * scale)

    @staticmethod
    def font_children(sheet, scale):
        width, height = glyph_width(scale), glyph_height(scale)
        rects = [rect("rect", i * width, 0, i * width + width - 1, height - 1)
                 for i in range(len(FONT_ORDER))]
        rects += rects[:26]  # lower case letters are drawn as capitals
        return (sprite("FontSprite", "gfx/" + sheet) + "      <FontLetters>\n"
                + "".join(r.replace("      ", "        ", 1) for r in rects) + "      </FontLetters>\n")

    def interface(self):
        p = self.p
        buttons = []
        # Use combines an item with an object: "Use key with door". Take, on an item of the
        # inventory, hangs it on the pointer, to be dropped on an object.
        for name, label, combined in (("look", "Look at", False), ("use", "Use", True),
                                      ("take", "Take", False)):
            x = 16 + 56 * len(buttons)
            buttons.append(self.button(label, 3, p.text(label, label),
                                       self.picture(label + " on", "gfx/%s_on.png" % name, x, 8),
                                       self.picture(label + " off", "gfx/%s_off.png" % name, x, 8),
                                       box_points(x, 8, x + 47, 55),
                                       p.text("with", "with") if combined else NONE,
                                       draggable=name == "take"))
        for slot in range(4):
            x = 300 + 64 * slot
            buttons.append(self.button("Slot %d" % (slot + 1), 0, p.text("Slot", ""), NONE, NONE,
                                       box_points(x, 8, x + 47, 55)))
        buttons.append(self.menu_button())
        children = (sprite("InterfaceSprite", "gfx/inventory.png")
                    + links("InterfaceButtons", "Buttons", buttons, True)
                    + link("InterfaceStandardCommand", "Buttons", LOOK) + point("InterfaceOffset", 0, 536)
                    + link("InterfaceActionTextFont", "Fonts", self.font)
                    + rect("InterfaceActionTextRect", 560, 4, 795, 30)
                    + polygon("InterfaceBorder", box_points(0, 0, 799, 63))
                    + link("InterfaceLeaveAction", "Actions", NONE)
                    + link("InterfaceInterfaceClass", "InterfaceClasses", 0))
        p.add("Interfaces", "Commands and inventory",
              'InterfaceScrollStepSize="1" InterfaceDisplacement="4" InterfaceSize="4" '
              'InterfaceDrawActionText="T"', children)

    def button(self, name, button_type, text, active, inactive, hit, conjunction=NONE,
               draggable=False):
        children = (link("ButtonActiveSprite", "Sprites", active, True)
                    + link("ButtonInactiveSprite", "Sprites", inactive, True)
                    + link("ButtonCursor", "Cursors", self.cursor) + link("ButtonName", "Texts", text, True)
                    + link("ButtonConjunction", "Texts", conjunction, True)
                    + polygon("ButtonPolygon", hit)
                    + link("ButtonCondition", "Conditions", NONE))
        attributes = 'ButtonType="%d" ButtonCommandType="%d" ButtonUse="0" ButtonDraggable="%s"' % (
            button_type, 0 if conjunction is NONE else 1, "T" if draggable else "F")
        return self.p.add("Buttons", name, attributes, children)

    def conditions(self):
        variable = 'ConditionIsVariable="T" ConditionValue="%s"'
        self.key_on_shelf = self.p.add("Conditions", "Key on shelf", variable % "T")
        self.asked_gnome = self.p.add("Conditions", "Asked the gnome", variable % "F")
        self.told_treasure = self.p.add("Conditions", "Gnome told of the treasure", variable % "F")
        self.door_open = self.p.add("Conditions", "Door open", variable % "F")
        self.won = self.p.add("Conditions", "Won", variable % "F")
        # The menu's slot the player chose, one condition a slot; with none, Save and Load
        # say so.
        self.slot_chosen = [self.p.add("Conditions", "Slot %d chosen" % (slot + 1), variable % "F")
                            for slot in range(len(SLOT_LEFTS))]
        self.any_slot_chosen = self.either("A slot chosen", self.slot_chosen)

    def either(self, name, conditions):
        """A condition true when any of the conditions is."""
        if len(conditions) == 1:
            return conditions[0]
        first = self.either(name + " of the first", conditions[:-1])
        return self.p.add("Conditions", name, 'ConditionIsVariable="F" ConditionOperator="1"',
                          link("ConditionCondition1", "Conditions", first)
                          + link("ConditionCondition2", "Conditions", conditions[-1]))

    def scene_object(self, name, polygon_points, position, picture=NONE, condition=NONE,
                     actions=(), item=False, direction=-1, display_name=None, negate=False):
        p = self.p
        children = (link("ObjectName", "Texts", p.text(name, display_name or name), True)
                    + polygon("ObjectPolygon", polygon_points)
                    + link("ObjectCondition", "Conditions", condition)
                    + link("ObjectSprite", "Sprites", picture, True)
                    + links("ObjectActions", "Actions", list(actions), True)
                    + point("ObjectPosition", position[0], position[1]))
        # Objects scroll with the scene, as the authoring tool writes a new object.
        return p.add("Objects", name, 'ObjectDirection="%d" ObjectIsItem="%s" '
                     'ObjectScrollFactorX="100" ObjectScrollFactorY="100" ObjectConditionNegate="%s"' % (
                         direction, "T" if item else "F", "T" if negate else "F"), children)

    def way_system(self, name, border, way_points):
        ids = []
        for index, (label, x, y) in enumerate(way_points):
            ids.append(self.p.add("Points", label, 'PointSize="100"', point("PointPosition", x, y)))
        for index, point_id in enumerate(ids):
            neighbours = [ids[n] for n in (index - 1, index + 1) if 0 <= n < len(ids)]
            name_, object_id, attributes, children = self.p.rows[5][point_id]
            self.p.rows[5][point_id] = (name_, object_id, attributes,
                                        children + links("PointRelations", "Points", neighbours))
        return self.p.add("WaySystems", name, "", polygon("WaySystemBorder", border)
                          + links("WaySystemPoints", "Points", ids, True))

    def scenes(self):
        p = self.p
        self.garden_id = 1
        # The key: an item, picked up from the shelf of the room.
        self.key_item = self.scene_object(
            "Key", box_points(0, 0, 31, 15), (0, 0), self.picture("Key item", "gfx/key_item.png"),
            item=True, actions=[
                self.look("key", "A small brass key.")])
        take_key = self.action("Take the key", ON_COMMAND, [
            self.part(IF_CONDITION, "Conditions", self.key_on_shelf),
            self.part(GIVE_TAKE_ITEM, "Objects", self.key_item, i2=1),
            self.part(SET_CONDITION, "Conditions", self.key_on_shelf, i=1),
            self.part(PLAY_SOUND, i=100, path="sfx/pickup.wav"),
            self.say(p.text("Got key", "Got it.")),
            self.part(END_IF)], TAKE)
        shelf_key = self.scene_object(
            "Key on the shelf", box_points(250, 232, 282, 250), (266, 440),
            self.picture("Key on shelf", "gfx/key.png", 250, 234), self.key_on_shelf,
            [self.look("shelf key", "A key lies on the shelf."), take_key], display_name="Key")
        # Unlocked once, the door stays open: the open door takes the locked one's place.
        door_open, door_open_dropped = (
            self.action(name, execution_type, [
                self.part(SET_CONDITION, "Conditions", self.door_open, i=0),
                self.part(PLAY_SOUND, i=100, path="sfx/door.wav"),
                self.say(p.text("Door opens", "Click. The door opens.<p500ms>")),
                self.part(SET_FADE_EFFECT, i=SHIFT_LEFT, i2=800),
                self.part(CHANGE_SCENE, "Objects", NONE, "Characters", 0, i=1, i2=360)], command,
                self.key_item)
            for name, execution_type, command in (
                ("Open the door with the key", ON_COMMAND, USE),
                ("Open the door with the key carried", FIXTURE_DROPPED, NONE)))
        door = self.scene_object("Door", box_points(660, 220, 759, 439), (700, 450), actions=[
            self.look("door", "A heavy wooden door."), door_open, door_open_dropped,
            self.action("Use the door", ON_COMMAND, [self.say(p.text("Locked", "It is locked."))], USE)],
            condition=self.door_open, negate=True)
        go_out = self.action("Go out", ON_COMMAND, [
            self.part(SET_FADE_EFFECT, i=SHIFT_LEFT, i2=800),
            self.part(CHANGE_SCENE, "Objects", NONE, "Characters", 0, i=1, i2=360)], USE)
        open_door = self.scene_object(
            "Open door", box_points(660, 220, 759, 439), (700, 450),
            self.picture("Open door", "gfx/door_open.png", 660, 220), self.door_open,
            [self.look("open door", "The door stands open. The garden lies beyond it."), go_out],
            display_name="Door")
        entrance = self.scene_object("Entrance", box_points(380, 470, 400, 490), (390, 480))
        room_ways = self.way_system("Room floor", box_points(20, 430, 780, 530),
                                    [("Left", 100, 480), ("Middle", 390, 480), ("Door", 700, 470)])
        self.scene("Room", "gfx/room.png", 799, [shelf_key, door, open_door, entrance], room_ways)

        # The garden: the gnome to talk to, the chest to open, the gate back.
        gate = self.scene_object("Gate", box_points(0, 296, 60, 530), (100, 480), actions=[
            self.look("gate", "The way back into the house."),
            self.action("Back inside", ON_COMMAND, [
                self.part(SET_FADE_EFFECT, i=FADE_IN_AND_OUT, i2=600),
                self.part(CHANGE_SCENE, "Objects", entrance, "Characters", 0, i=1, i2=270)], USE)])
        # The gnome is a 3D character standing on his place (see gnome()).
        gnome = self.scene_object("Gnome's place", [], (700, 480), direction=270)
        chest = self.scene_object("Chest", box_points(1380, 430, 1500, 500), (1360, 500),
                                  self.picture("Chest", "gfx/chest.png", 1380, 430), actions=[
            self.look("chest", "An old chest."),
            self.action("Try the chest", ON_COMMAND, [self.script_part("tryTheChest()")], USE),
            self.action("Open the chest", CALLED, [
                self.part(SET_CONDITION, "Conditions", self.won, i=0),
                self.part(PLAY_SOUND, i=100, path="sfx/win.wav"),
                self.say(p.text("Win", "<v=Coins> gold coins! You win.<p2s>")),
                self.part(SET_FADE_EFFECT, i=FADE_IN_AND_OUT, i2=600),
                self.part(SHOW_SCENE, "Scenes", END_SCENE, i=1)]),
            self.action("Chest is stuck", CALLED, [
                self.say(p.text("Stuck", "It is stuck. Maybe the gnome knows more."))])])
        sparkles = self.sparkles()
        garden_ways = self.way_system("Garden path", box_points(20, 440, 1580, 560),
                                      [("Gate", 100, 480), ("Gnome", 650, 480), ("Chest", 1360, 500)])
        self.scene("Garden", "gfx/garden.png", 1599, [gate, gnome, chest, sparkles], garden_ways)
        self.gnome_place = gnome
        # The door leads to the gate, made after the room.
        for action in (door_open, door_open_dropped, go_out):
            self.relink(self.p.rows[7][action][3], "ActionPartLink", "Objects", gate)
        self.entrance = entrance

    # --- The menu: savegame slots, save, load, back to the game and quit ------------------

    def open_menu_parts(self):
        """The menu opens with no slot chosen, as the player's own choice starts."""
        return [self.part(SET_CONDITION, "Conditions", chosen, i=1) for chosen in self.slot_chosen] + [
            self.part(SHOW_SCENE, "Scenes", MENU_SCENE)]

    def back_to_the_game(self):
        return self.part(CHANGE_CHARACTER, "Characters", 0)

    def menu_keys(self):
        """M opens the menu and, pressed again, goes back to the game as Back does; Escape
        goes back too. On the closing screen neither does anything: the won game is over."""
        in_the_game = [self.part(IF_CONDITION, "Conditions", self.won, i=1),
                       self.part(IF_CHARACTER_ON_SCENE, "Characters", 0)]
        self.menu_key = self.action("Menu key", ord("m"), in_the_game + self.open_menu_parts() + [
            self.part(ELSE), self.back_to_the_game(), self.part(END_IF), self.part(END_IF)])
        in_the_game = [self.part(IF_CONDITION, "Conditions", self.won, i=1),
                       self.part(IF_CHARACTER_ON_SCENE, "Characters", 0)]
        self.escape_key = self.action("Escape key", ESCAPE, in_the_game + [
            self.part(ELSE), self.back_to_the_game(), self.part(END_IF), self.part(END_IF)])

    def menu_button(self):
        """The interface's button that opens the menu, beside the commands."""
        p = self.p
        children = (link("ButtonActiveSprite", "Sprites",
                         self.picture("Menu on", "gfx/menu_button.png", 200, 8), True)
                    + link("ButtonInactiveSprite", "Sprites",
                           self.picture("Menu off", "gfx/menu_button.png", 200, 8), True)
                    + link("ButtonCursor", "Cursors", self.cursor)
                    + link("ButtonName", "Texts", p.text("Menu", "Menu"), True)
                    + polygon("ButtonPolygon", box_points(200, 8, 247, 55))
                    + links("ButtonActions", "Actions",
                            [self.action("Open the menu", LEFT_CLICK, self.open_menu_parts())], True))
        return p.add("Buttons", "Menu", 'ButtonType="4" ButtonCommandType="0" ButtonUse="0"',
                     children)

    def menu_object(self, name, x, y, parts):
        """A button of the menu and the closing screen: a picture that a click runs."""
        return self.scene_object(name, box_points(x, y, x + 159, y + 59), (x + 80, y + 30),
                                 self.picture(name, "gfx/menu_%s.png" % name.lower(), x, y),
                                 actions=[self.action(name, LEFT_CLICK, parts)])

    # Where the menu says what Save or Load wants: under the slots, above the buttons.
    MENU_MESSAGE = (400, 350)

    def menu_says(self, name, string):
        return self.say_at(self.p.text(name, string), *self.MENU_MESSAGE)

    def slot_objects(self):
        """Per slot a click area over it, which chooses it (the player chooses its savegame
        slot on the same click), and the mark round it while it is the chosen one."""
        objects = []
        for slot, left in enumerate(SLOT_LEFTS):
            frame = slot_frame(left)
            choose = [self.part(SET_CONDITION, "Conditions", chosen, i=0 if other == slot else 1)
                      for other, chosen in enumerate(self.slot_chosen)]
            objects.append(self.scene_object(
                "Slot %d" % (slot + 1), box_points(*frame), (left + SLOT_WIDTH // 2, SLOT_TOP),
                actions=[self.action("Choose slot %d" % (slot + 1), LEFT_CLICK, choose)]))
            objects.append(self.scene_object(
                "Slot %d mark" % (slot + 1), [], (0, 0),
                self.picture("Chosen slot", "gfx/menu_slot_chosen.png",
                             frame[0] - SLOT_MARK_WIDTH, frame[1] - SLOT_MARK_WIDTH),
                self.slot_chosen[slot]))
        return objects

    def save_and_load(self):
        """Save writes to the chosen slot, the mark cleared first, as the saved game has no
        slot chosen; Load loads the chosen slot's game. Without a slot, or Load on an empty
        one, the menu says what to do."""
        def no_slot():
            return [self.part(ELSE), self.menu_says("No slot", "Click a slot first."),
                    self.part(END_IF)]
        save = ([self.part(IF_CONDITION, "Conditions", self.any_slot_chosen)]
                + [self.part(SET_CONDITION, "Conditions", chosen, i=1) for chosen in self.slot_chosen]
                + [self.part(LOAD_SAVE_GAME, i=1)] + no_slot())
        load = ([self.part(IF_CONDITION, "Conditions", self.any_slot_chosen),
                 self.part(IF_SAVEGAME_EXISTS, i=0), self.part(LOAD_SAVE_GAME, i=0), self.part(ELSE),
                 self.menu_says("Empty slot", "Nothing is saved there."), self.part(END_IF)]
                + no_slot())
        return save, load

    def menu(self):
        """The menu scene with three savegame slots; the key M opens it too."""
        p = self.p
        save, load = self.save_and_load()
        objects = self.slot_objects() + [
            self.menu_object("Save", 100, 400, save),
            self.menu_object("Load", 320, 400, load),
            self.menu_object("Back", 540, 400, [self.back_to_the_game()]),
            self.menu_object("Quit", 320, 490, [self.part(QUIT)]),
        ]
        areas = "".join(rect("rect", x, SLOT_TOP, x + SLOT_WIDTH - 1, SLOT_TOP + SLOT_HEIGHT - 1)
                        .replace("      ", "        ", 1) for x in SLOT_LEFTS)
        children = (sprite("SceneSprite", "gfx/menu.png")
                    + link("SceneName", "Texts", p.text("Menu", "Menu"), True)
                    + links("SceneObjects", "Objects", objects, True)
                    + link("SceneCursor", "Cursors", self.cursor)
                    + "      <SceneSavegameAreas>\n" + areas + "      </SceneSavegameAreas>\n"
                    + link("SceneSavegameFont", "Fonts", self.caption_font)
                    + rect("SceneScrollableArea", 0, 0, 799, 599))
        assert len(p.rows[4]) == MENU_SCENE
        p.add("Scenes", "Menu", 'SceneBackgroundMusic="music/theme.wav" SceneContinueMusic="T" '
              'CDTrack="-1" SceneMusicVolume="70" SceneScrollOnEdges="F" SceneIsMenu="T" '
              'SceneSavegameScrollStep="1"', children)
        self.menu_keys()
        self.closing_screen()

    def closing_screen(self):
        """Where the win leads: the end, whose only way out is the menu's quit button."""
        p = self.p
        children = (sprite("SceneSprite", "gfx/end.png")
                    + link("SceneName", "Texts", p.text("The end", "The end"), True)
                    + links("SceneObjects", "Objects", [self.menu_object("Quit", 320, 400, [self.part(QUIT)])],
                            True)
                    + link("SceneCursor", "Cursors", self.cursor)
                    + rect("SceneScrollableArea", 0, 0, 799, 599))
        assert len(p.rows[4]) == END_SCENE
        p.add("Scenes", "The end", 'SceneBackgroundMusic="music/theme.wav" SceneContinueMusic="T" '
              'CDTrack="-1" SceneMusicVolume="70" SceneScrollOnEdges="F" SceneIsMenu="T"', children)

    def sparkles(self):
        """Golden glints rising from the chest once the gnome has told of the treasure.

        Particles are placed in units of 150 pixels from the middle of the unscrolled view,
        y up: the chest's lid, at (1440, 425) of the garden, is (6.93, -0.83)."""
        p = self.p
        size_curve = "".join('        <float float="%f"/>\n' % math.sin(math.pi * (i + 1) / 101)
                             for i in range(100))
        particle = p.add("Particles", "Glints", " ".join([
            'ParticleTexture="gfx/sparkle.png" ParticleMaterialMode="0" ParticleTilesX="1"',
            'ParticleTilesY="1" ParticleType="1" ParticleXPos="6.933333" ParticleYPos="-0.833333"',
            'ParticleEmitterType="2" ParticleEmitterWidth="0.700000"',
            'ParticleEmitterHeight="0.050000" ParticleEmitterDepth="0.200000"',
            'ParticleMaxParticles="80" ParticlePerTime="0.600000" ParticlePhiX="30"',
            'ParticlePhiY="30" ParticleMinSize="0.030000" ParticleMaxSize="0.070000"',
            'ParticleMinVelocity="0.006000" ParticleMaxVelocity="0.012000" ParticleMinLife="40"',
            'ParticleMaxLife="80" ParticleMinColor="4235519" ParticleMaxColor="8446207"',
            'ParticleRotationX="0" ParticleRotationZ="0" ParticleActiveStages="0"',
            'ParticleForceType="0" ParticleForceStrength="0.000000" ParticleForceBlend="0.999000"',
            'ParticleBlendMaxTile="-1"']),
            "      <ParticleBlendSizeCurve>\n" + size_curve + "      </ParticleBlendSizeCurve>\n")
        container = p.add("ParticleContainers", "Chest glints",
                          'ParticleContainerCameraZPosition="-3.000000" '
                          'ParticleContainerCameraZoom="0.666667" ParticleContainerLeadTime="1"',
                          links("ParticleContainerParticles", "Particles", [particle], True))
        glints = self.scene_object("Glints", [], (1440, 425), condition=self.told_treasure)
        name, object_id, attributes, children = p.rows[TABLE_ID["Objects"]][glints]
        p.rows[TABLE_ID["Objects"]][glints] = (
            name, object_id, attributes + ' ObjectCenter="600"',
            children + link("ObjectParticleSystem", "ParticleContainers", container))
        return glints

    def scene(self, name, background, right, objects, ways):
        p = self.p
        scene_id = len(p.rows[4])
        children = (sprite("SceneSprite", background) + link("SceneName", "Texts", p.text(name, name), True)
                    + links("SceneObjects", "Objects", objects, True)
                    + link("SceneCursor", "Cursors", self.cursor)
                    + rect("SceneScrollableArea", 0, 0, right, 599)
                    + links("SceneWaySystems", "WaySystems", [ways], True)
                    + link("SceneCurrentWaySystem", "WaySystems", ways))
        p.add("Scenes", name, 'SceneBackgroundMusic="music/theme.wav" SceneContinueMusic="F" CDTrack="-1" '
              'SceneMusicVolume="70" SceneScrollOnEdges="T" SceneIsMenu="F"', children)
        return scene_id

    # --- Scripts ------------------------------------------------------------------------

    def script_part(self, code):
        part_id = self.part(EXECUTE_SCRIPT_STRING)
        name, row_id, attributes, children = self.p.rows[8][part_id]
        self.p.rows[8][part_id] = (name, row_id, attributes + " ActionPartString=" + quoteattr(code),
                                   children)
        return part_id

    def scripts(self):
        """The gnome counts the questions he was asked; only when he has answered both does
        the script open the chest. Written as the editor writes scripts, lines joined by its
        line-break tag."""
        lines = [
            "asked = {}",
            "function askTheGnome(question)",
            "  asked[question] = true",
            "end",
            "function questionsAsked()",
            "  local count = 0",
            "  for _ in pairs(asked) do count = count + 1 end",
            "  return count",
            "end",
            "function tryTheChest()",
            "  print('The gnome has answered ' .. questionsAsked() .. ' questions')",
            "  if questionsAsked() >= 2 then",
            "    startAction('Actions[Open the chest]')",
            "  else",
            "    startAction(getObject('Actions[Chest is stuck]'))",
            "  end",
            "end",
        ]
        return [self.p.add("Scripts", "Gnome questions",
                           'ScriptScript=%s ScriptType="1"' % quoteattr("<br/>".join(lines)))]

    def dialog(self):
        p = self.p
        told = self.action("Treasure", CALLED, [
            self.gnome_says(p.text("Gnome treasure",
                                   "There is. The chest is yours now.<p2s>Just open it.")),
            self.part(SET_CONDITION, "Conditions", self.told_treasure, i=0),
            self.script_part("askTheGnome('treasure')")])
        asked = self.action("Who", CALLED, [
            self.gnome_says(p.text("Gnome name",
                                   "I am the keeper of the chest.<p2s>It holds <v=Coins> coins.")),
            self.part(SET_CONDITION, "Conditions", self.asked_gnome, i=0),
            self.script_part("askTheGnome('who')")])
        bye = self.action("Bye", CALLED, [self.part(HIDE_DIALOG)])
        parts = [
            self.dialog_part("Who are you?", NONE, asked, 0),
            self.dialog_part("Is there a treasure?", self.asked_gnome, told, 0),
            self.dialog_part("Goodbye.", NONE, bye, 1),
        ]
        p.add("Dialogs", "Gnome talk", "", links("DialogDialogParts", "DialogParts", parts, True))
        return [told, asked, bye]

    def gnome_says(self, text):
        return self.part(DISPLAY_TEXT, "Texts", text, "Characters", GNOME, owns_link=True)

    def gnome(self, place):
        """The gnome: a 3D model (make_model.py) who sways while he stands and waves while
        he speaks. Spoken to, he has the hero come up to him first."""
        p = self.p
        stand = self.model_animation("Gnome stands", 0)
        talk = self.model_animation("Gnome waves", 1)
        outfit = p.add("Outfits", "Gnome model", self.gnome_outfit_attributes(),
                       links("OutfitTalkAnimations", "Animations", [talk], True)
                       + links("OutfitStandingAnimations", "Animations", [stand], True))
        actions = [self.look("gnome", "A garden gnome. It waves."),
                   self.action("Talk to the gnome", ON_COMMAND, [
                       self.part(SEND_CHARACTER_TO_POSITION, "Characters", 0, i=650, i2=480, i3=1),
                       self.part(SHOW_DIALOG, "Dialogs", 0)], USE)]
        children = (link("CharacterName", "Texts", p.text("Gnome", "Gnome"), True)
                    + link("CharacterFont", "Fonts", self.gnome_font)
                    + link("CharacterCurrentOutfit", "Outfits", outfit)
                    + links("CharacterActions", "Actions", actions, True)
                    + links("CharacterOutfits", "Outfits", [outfit], True)
                    + link("CharacterStartObject", "Objects", place))
        gnome = p.add("Characters", "Gnome", 'CharacterScale="F" CharacterScaleFactor="100"', children)
        assert gnome == GNOME

    def model_animation(self, name, index):
        """Animation `index` of the outfit's model; the glTF file counts 1000 ticks a second."""
        children = point("AnimationPosition", 0, 0) + point("AnimationCenter", 0, 0)
        return self.p.add("Animations", name, 'AnimationNumberOfLoops="0" AnimationDirection="-1" '
                          'AnimationModelAnimIndex="%d" AnimationModelAnimSpeed="1000"' % index, children)

    @staticmethod
    def gnome_outfit_attributes():
        # Lit from the front left; ambient and diffuse light add up to less than white, so
        # that nothing of him is the white of the texts.
        return ('OutfitCharacterSpeed="100" OutfitModel="models/gnome.gltf" OutfitCameraHeight="0" '
                'OutfitCameraAngle="10" OutfitUseLight="T" OutfitLightPosX="-1.000000" '
                'OutfitLightPosY="1.000000" OutfitLightPosZ="2.000000" OutfitLightColor="9474192" '
                'OutfitAmbientLightColor="6316128" OutfitModelScaleFactor="12" '
                'OutfitModelShowShadow="T" OutfitModelShadowTranslucency="40" '
                'OutfitModelUseToonShading="F" OutfitModelToonNuances="3" OutfitModelShowOutline="T" '
                'OutfitModelOutlineColor="0" OutfitModelOutlineWidth="15"')

    def dialog_part(self, string, condition, action, returns):
        p = self.p
        children = (link("DialogPartCondition", "Conditions", condition)
                    + link("DialogPartText", "Texts", p.text("Choice", string), True)
                    + link("DialogPartLinkedAction", "Actions", action)
                    + link("DialogPartAnswerText", "Texts", NONE)
                    + link("DialogPartNextDialog", "Dialogs", NONE)
                    + link("DialogPartAltText", "Texts", NONE))
        return p.add("DialogParts", string, 'DialogPartReturn="%d"' % returns, children)

    def comments(self):
        """What the hero says to a command the story has no answer for: the first entry, which
        has no command, answers every command that has none of its own."""
        p = self.p
        entries = [p.add("CommentSetEntries", "", "",
                         link("CommentSetEntryText", "Texts", p.text("Comment", string), True)
                         + link("CommentSetEntryCommand", "Buttons", command))
                   for command, string in ((NONE, "That does not work."), (TAKE, "I can't take that."),
                                           (LOOK, "Nothing special."))]
        p.add("CommentSets", "Comments", "", links("CommentSetEntries", "CommentSetEntries", entries, True))

    def hero(self):
        p = self.p
        walk, talk, stand = self.hero_animations()
        p.add("Outfits", "Clothes", 'OutfitCharacterSpeed="150"',
              links("OutfitWalkAnimations", "Animations", walk, True)
              + links("OutfitTalkAnimations", "Animations", talk, True)
              + links("OutfitStandingAnimations", "Animations", stand, True))
        self.comments()
        dialog_actions = self.dialog()
        children = (link("CharacterName", "Texts", p.text("Hero", "Hero"), True)
                    + links("CharacterInterfaces", "Interfaces", [0])
                    + link("CharacterFont", "Fonts", self.font)
                    + link("CharacterCurrentOutfit", "Outfits", 0)
                    + link("CharacterCurrentCommentSet", "CommentSets", 0)
                    + link("CharacterDialogCursor", "Cursors", self.cursor)
                    + links("CharacterDialogs", "Dialogs", [0], True)
                    + links("CharacterActions", "Actions", dialog_actions, True)
                    + links("CharacterOutfits", "Outfits", [0], True)
                    + links("CharacterCommentSets", "CommentSets", [0], True)
                    + link("CharacterStartObject", "Objects", self.entrance)
                    + link("CharacterActiveDialogFont", "Fonts", self.active_choice_font)
                    + link("CharacterInactiveDialogFont", "Fonts", self.choice_font)
                    # The choices inside the box's frame.
                    + rect("CharacterDialogArea", 16, 426, 783, 527)
                    + sprite("CharacterDialogSprite", "gfx/dialog.png", 0, 416))
        p.add("Characters", "Hero", 'CharacterWalkingSound="sfx/step.wav" CharacterScale="F" '
              'CharacterDialogVerticalSpace="4" CharacterScaleFactor="100"', children)
        self.gnome(self.gnome_place)

    def game(self, start):
        attributes = ('name="Demo" id="1" order="1" GameId="20261215" '
                      'GameDescription="A locked room, a garden gnome and a chest." '
                      'GameFadeDelay="600" GameScrollSpeed="300" GameVersion="1.0" '
                      'GameHoldTime="600" '
                      'GameCursorHorizontalScrollDistance="5" GameCursorVerticalScrollDistance="5" '
                      'GameMinificationFilter="1" GameMagnificationFilter="1" '
                      'GamePictureCacheSize="40" GameDrawActionText="0" GameTextAlignment="2" '
                      'GameSpeakerTextAlignment="2" GameDraggableItems="T" '
                      'GameCompanyName="qvplayer" GameAutoHideInterfacesInMenu="T" '
                      'GameGameName="Demo" ' + self.MOVIE_ATTRIBUTES)
        children = (links("GameSceneLinks", "Scenes", [0, 1, MENU_SCENE, END_SCENE], True)
                    + links("GameCharacterLinks", "Characters", [0, GNOME], True)
                    + links("GameInterfaces", "Interfaces", [0], True)
                    + links("GameFontLinks", "Fonts", [0, 1, 2, 3, 4], True)
                    + links("GameLanguages", "Languages", [0], True)
                    + link("GameFirstScene", "Scenes", 0)
                    + links("GameItems", "Objects", [self.key_item], True)
                    + link("GameLoading", "Loadings", 0, True)
                    + point("GameWindowResolution", 800, 600)
                    + links("GameCursors", "Cursors", [self.cursor], True)
                    + link("GameFirstCharacter", "Characters", 0)
                    + link("GameStandardLanguage", "Languages", 0)
                    + link("GameStartAction", "Actions", start, True)
                    + links("GameActions", "Actions", [self.menu_key, self.escape_key], True)
                    + link("GameActionTextFont", "Fonts", self.font)
                    + rect("GameActionTextRect", 560, 540, 795, 566)
                    + links("GameInterfaceClasses", "InterfaceClasses", [0], True)
                    + links("GameScriptLinks", "Scripts", self.script_ids, True)
                    + links("GameParticleContainerLinks", "ParticleContainers", [0], True))
        return "  <Game %s>\n%s  </Game>\n" % (attributes, complete("Game", children))


def main():
    demo = Demo()
    game = demo.build()
    demo.p.write(sys.stdout, game)
    return 0


if __name__ == "__main__":
    sys.exit(main())
