// temperature.swift - converts between Celsius and Fahrenheit.
import Foundation

enum Scale: String {
    case celsius = "C", fahrenheit = "F"
}

/* A reading keeps its value in the scale it was taken in. */
struct Reading {
    let value: Double
    let scale: Scale

    func converted(to target: Scale) -> Reading {
        guard target != scale else { return self }
        switch target {
        case .fahrenheit:
            return Reading(value: value * 9 / 5 + 32, scale: target)
        case .celsius:
            return Reading(value: (value - 32) * 5 / 9, scale: target)
        }
    }
}

func describe(_ r: Reading) -> String {
    return String(format: "%.1f", r.value) + "\u{00B0}" + r.scale.rawValue
}

let morning = Reading(value: 18.5, scale: .celsius)
print(describe(morning.converted(to: .fahrenheit)))
