// Account.kt - a bank account that refuses to go below zero.
class InsufficientFunds(val missing: Long) : Exception("short by $missing cents")

class Account(val owner: String) {
    var balance: Long = 0
        private set

    /* Adds money; amounts are in cents. */
    fun deposit(amount: Long) {
        require(amount > 0) { "deposit must be positive" }
        balance += amount
    }

    fun withdraw(amount: Long) {
        if (amount > balance) throw InsufficientFunds(amount - balance)
        balance -= amount
    }

    override fun toString() = String.format("%s: %d.%02d", owner, balance / 100, balance % 100)
}

fun main() {
    val acct = Account("Ada")
    acct.deposit(12_50)
    try {
        acct.withdraw(20_00)
    } catch (e: InsufficientFunds) {
        println("refused: ${e.message}")
    }
    val sep = '-'
    println("$sep $acct $sep")
}
