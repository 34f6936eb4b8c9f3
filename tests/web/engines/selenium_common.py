"""What the engines driven by a WebDriver server (Chromium, WebKitGTK) share:
navigation and scripts through Selenium, keys and clicks through its actions."""
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

NAMED = {"Tab": Keys.TAB, "Enter": Keys.ENTER, "Space": Keys.SPACE, "Escape": Keys.ESCAPE,
         "Left": Keys.LEFT, "Right": Keys.RIGHT, "Up": Keys.UP, "Down": Keys.DOWN,
         "Backspace": Keys.BACKSPACE, "Delete": Keys.DELETE, "Home": Keys.HOME, "End": Keys.END,
         "PageUp": Keys.PAGE_UP, "PageDown": Keys.PAGE_DOWN, "Insert": Keys.INSERT}
MODIFIERS = {"Shift": Keys.SHIFT, "Ctrl": Keys.CONTROL, "Alt": Keys.ALT}


class SeleniumBrowser:
    """Mixed into a Browser that has a Selenium driver in self.driver."""

    def key(self, name, modifiers=()):
        chain = ActionChains(self.driver)
        held = [MODIFIERS[m] for m in modifiers]
        for m in held:
            chain.key_down(m)
        chain.send_keys(NAMED[name] if len(name) > 1 else name)
        for m in reversed(held):
            chain.key_up(m)
        chain.perform()

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()

    def click(self, selector):
        # At the element's centre in the viewport, whatever covers it: a
        # driver may refuse to move onto an element behind a modal box.
        x, y = self.driver.execute_script(
            "var r = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return [Math.floor(r.left + r.width / 2), Math.floor(r.top + r.height / 2)];", selector)
        self.click_point(x, y)

    def click_point(self, x, y):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(x), int(y)).click()
        actions.perform()

    def screenshot_png(self, selector=None):
        if selector is None:
            return self.driver.get_screenshot_as_png()
        return self.driver.find_element(By.CSS_SELECTOR, selector).screenshot_as_png

    def screenshot(self, selector, path):
        if not self.driver.find_element(By.CSS_SELECTOR, selector).screenshot(path):
            raise AssertionError("no screenshot of " + selector)

    def get(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)
