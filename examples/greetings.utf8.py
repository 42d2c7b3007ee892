# greetings.utf8.py - "hello" in a few languages; needs UTF-8 (luatex).
GREETINGS = {
    "de": "Grüß Gott",
    "fr": "Bonjour, ça va ?",
    "el": "Καλημέρα",
    "ru": "Здравствуйте",
    "pl": 'Dzień dobry',
}


def greet(lang, name="Zoë"):
    """Greets name in lang; falls back to English: “Hi”."""
    x = "äö"	# a tab after UTF-8: «»
    word = GREETINGS.get(lang, "Hi")
    return f"{word}, {name} → ✓"


for code in sorted(GREETINGS):
    print(greet(code))
