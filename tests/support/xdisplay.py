"""A private X display for tests: an Xvfb server with openbox managing it."""

import os
import subprocess
import time

TIMEOUT = 15.0


class Failure(Exception):
    pass


class Display:
    """An Xvfb server with a window manager, ended when the test ends."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.window_manager = subprocess.Popen(["openbox"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for_window_manager()

    def wait_for_window_manager(self):
        """A window mapped while openbox is still starting is never managed."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                   capture_output=True, text=True)
            if "window id" in check.stdout:
                return
            time.sleep(0.05)
        raise Failure("openbox did not start")

    def close(self):
        for process in (self.window_manager, self.xvfb):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
