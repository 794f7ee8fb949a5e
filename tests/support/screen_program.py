"""The program on an X server of a test's own (xvfb_screen.XServer), with
its settings in a file of the test's folder, and its pop-up menu worked
with the keyboard as a user would."""
import os
import subprocess


class Program:
    def __init__(self, horaveld, x, workdir, **env):
        self.x = x
        self.profile = os.path.join(workdir, "horaveld.ini")
        self.process = subprocess.Popen(
            [horaveld, "--profile", self.profile],
            cwd=os.path.dirname(horaveld), env=x.with_env(HOME=workdir, TZ="UTC", LANG="C.UTF-8", **env),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.main = x.wait_new_window([])

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def menu(self, *keys):
        # On the top clock, wherever the window is now.
        main = self.x.placed(self.main)
        before = self.x.shown()
        self.x.right_click(main, main.width // 2, main.height // 4)
        # Keys sent before the menu is up would go to the clocks.
        menu = self.x.wait_new_window(before)
        self.x.key(*keys)
        self.x.wait_gone(menu)
        self.x.park_pointer()
