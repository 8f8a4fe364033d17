#!/usr/bin/env python3
"""Frames read from a storyboard land where the program places the views: nested frames add up
from the window's content, ids count within their scene, and a lookup that cannot be answered
names the file and what was looked for."""

import tempfile
import unittest
from pathlib import Path

from interface_frames import Frame, frame

STORYBOARD = """<?xml version="1.0" encoding="UTF-8"?>
<storyboard initialController="first">
  <scene identifier="first">
    <viewController id="first">
      <view id="first.view" frame="5 7 300 200">
        <subviews>
          <view id="panel" frame="20 30 200 100">
            <subviews>
              <view id="button" class="ThemeButton" frame="4, 6, 50, 20">
                <string key="keyEquivalent" value="&#27;"/>
              </view>
            </subviews>
          </view>
          <view id="field" class="NSTextField" frame="40 50 100 30">
            <subviews>
              <view id="inside" frame="1 2 3 4"/>
            </subviews>
          </view>
        </subviews>
      </view>
    </viewController>
  </scene>
  <scene identifier="second">
    <viewController id="second">
      <view id="second.view" frame="0 0 300 200">
        <subviews>
          <view id="button" frame="9 8 10 12"/>
        </subviews>
      </view>
    </viewController>
  </scene>
</storyboard>
"""


class InterfaceFrameTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.file = Path(cls.folder.name) / "Scratch.storyboard"
        cls.file.write_text(STORYBOARD, encoding="utf-8")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_frames_in_the_window_content(self):
        cases = [
            # The top view is the window's content view, at the content's origin whatever its frame says.
            ("first", "first.view", Frame(0, 0, 300, 200)),
            # Subviews sit in their superview's coordinates: the panel's origin adds to the button's.
            ("first", "button", Frame(24, 36, 50, 20)),
            # The same id in another scene is another view.
            ("second", "button", Frame(9, 8, 10, 12)),
        ]
        for scene, identifier, expected in cases:
            with self.subTest(scene=scene, identifier=identifier):
                self.assertEqual(frame(self.file, scene, identifier), expected)

    def test_lookups_that_cannot_be_answered(self):
        cases = [
            ("first", "missing", LookupError, ["Scratch.storyboard", '"missing"', '"first"']),
            ("nowhere", "button", LookupError, ["Scratch.storyboard", '"nowhere"']),
            # A control is flipped, so a frame inside one is not from its bottom-left: refused.
            ("first", "inside", ValueError, ["Scratch.storyboard", '"inside"', "NSTextField"]),
        ]
        for scene, identifier, error, named in cases:
            with self.subTest(scene=scene, identifier=identifier):
                with self.assertRaises(error) as raised:
                    frame(self.file, scene, identifier)
                for text in named:
                    self.assertIn(text, str(raised.exception))


if __name__ == "__main__":
    unittest.main(verbosity=2)
