// Greeter.cs - greets people in the language they ask for.
using System;
using System.Collections.Generic;

namespace Examples
{
    /* Knows a greeting per language code. */
    public class Greeter
    {
        private readonly Dictionary<string, string> words = new Dictionary<string, string>
        {
            ["en"] = "Hello",
            ["de"] = "Hallo",
            ["fr"] = "Bonjour",
        };

        public string Greet(string name, string lang = "en")
        {
            if (!words.TryGetValue(lang, out var word))
                word = words["en"];
            return $"{word}, {name}!";
        }

        public static void Main(string[] args)
        {
            var g = new Greeter();
            foreach (var name in args)
                Console.WriteLine(g.Greet(name, "de"));
            Console.Write('\n');
        }
    }
}
